// What the parts of the TEM file reader share: the failure that ends a read, the
// message box of a file's problems, the tokens of a line and the number test of its
// values.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::import {

// A limit of the format exceeded or a value that cannot be converted: the read ends.
class TemReadFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Shows "An error occured while reading the EM data" with the failure's text.
void show_tem_read_failure(const std::exception& failure);

// One message box with an OK button.
void show_tem_message(const std::string& text);

// The tokens of a line as next_token gives them, each trimmed; more than `limit` tokens
// is a TemReadFailure naming `what`.
std::vector<std::string> tem_line_tokens(std::string_view line, int32_t limit,
                                         std::string_view what);

// The value of a text that is, blanks around it aside, one decimal number ("." the point,
// optional sign and exponent); none otherwise.
std::optional<double> tem_number(std::string_view text);

// True when the text begins with the prefix, letters compared in upper case.
bool tem_starts_with(std::string_view text, std::string_view upper_prefix);

}  // namespace orvex::import

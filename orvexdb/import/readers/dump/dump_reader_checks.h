// The checks of the values the instrument dump readers take from their files, and the
// way a block or a file that fails them ends.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvex::import {

// A file value that stops the decoding; what() is the message for the status box.
class ReaderStop : public std::runtime_error {
 public:
  explicit ReaderStop(const std::string& message) : std::runtime_error(message) {}
};

// The value of a text that is, apart from blanks around it, one decimal number; none
// for other text and for non-finite values.
std::optional<double> file_number(std::string_view text);

// The nearest whole number, halves to the even neighbour.
int32_t whole_number(double value);

// The value of a field that must be a number; otherwise stops with the lead-in and the
// field as the message.
double required_number(std::string_view text, std::string_view lead_in);

// The columns first to first + count - 1 (from 1) of a line; empty beyond its end.
std::string text_columns(const std::string& line, size_t first, size_t count);

// The message of a read error that ends a file, by the line reached.
std::string file_error_message(int32_t line_counter);
// Runs the decoder of one block (it returns the block's status). A ReaderStop ends the
// block with its message in the status box (returned in `message`); any other error
// with the message box that names the block and the line being decoded. Either gives
// status -1.
void run_block_decoder(const std::function<int32_t()>& decode, int32_t block_count,
                       const std::function<double()>& line_being_decoded, std::string& message,
                       int32_t& status);
// The end of a file: the listing, then the message that ended it, into the status box.
void finish_reader_file(const std::string& message);

}  // namespace orvex::import

#include "import/tem/tem_text.h"

#include "base/text.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"
#include "util/numbers/entry_number.h"
#include "util/parsing/text_tokens.h"

namespace orvex::import {

void show_tem_read_failure(const std::exception& failure) {
  kestrine::errors::show_error("An error occured while reading the EM data: ", failure);
}

void show_tem_message(const std::string& text) { kestrine::prompt::message_box(text); }

std::vector<std::string> tem_line_tokens(std::string_view line, int32_t limit,
                                         std::string_view what) {
  std::vector<std::string> tokens;
  std::string rest(line);
  // next_token gives one empty token for a rest of blanks alone, which is no column.
  while (!kestrine::base::trim_blanks(rest).empty()) {
    if (static_cast<int32_t>(tokens.size()) == limit)
      throw TemReadFailure("more than " + std::to_string(limit) + " " + std::string(what));
    tokens.emplace_back(kestrine::base::trim_blanks(util::next_token(rest)));
  }
  return tokens;
}

std::optional<double> tem_number(std::string_view text) { return util::entry_number(text); }

bool tem_starts_with(std::string_view text, std::string_view upper_prefix) {
  return text.size() >= upper_prefix.size() &&
         kestrine::base::ascii_upper(text.substr(0, upper_prefix.size())) == upper_prefix;
}

}  // namespace orvex::import

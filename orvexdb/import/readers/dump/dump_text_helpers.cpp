#include "import/readers/dump/dump_text_helpers.h"

#include "text/text_basics.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

namespace orvex::import {

namespace {

// The value behind the "=" at `equals` of the trimmed line, or its first token when
// there is no "=" to use.
std::string value_at(std::string& line, const std::string& trimmed, std::size_t equals) {
  if (equals == std::string::npos) {
    line = trimmed;
    return util::next_token(line);
  }
  if (equals + 1 == trimmed.size()) {
    line.clear();
    return {};
  }
  line = kestrine::text::trim(std::string_view(trimmed).substr(equals + 1));
  return util::next_token(line);
}

}  // namespace

std::string get_value_after_equals(std::string& line) {
  const std::string trimmed = kestrine::text::trim(line);
  return value_at(line, trimmed, trimmed.find('='));
}

std::string next_keyword_value(std::string& line) {
  const std::string trimmed = kestrine::text::trim(line);
  std::size_t equals = trimmed.find('=');
  // Only an "=" inside the first word makes that word a keyword item.
  const std::size_t blank = trimmed.find(' ');
  if (blank != std::string::npos && blank < equals) equals = std::string::npos;
  return value_at(line, trimmed, equals);
}

std::string read_next_nonblank_line(std::istream& in) {
  std::string line;
  while (line.empty() && in.good() && in.peek() != std::char_traits<char>::eof()) {
    line = kestrine::text::trim(util::read_text_line(in));
  }
  if (line == "end of transmit") line.clear();
  return line;
}

}  // namespace orvex::import

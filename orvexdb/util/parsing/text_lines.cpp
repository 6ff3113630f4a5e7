#include "util/parsing/text_lines.h"

#include "text/code_page.h"
#include "text/text_basics.h"

namespace orvex::util {

using namespace kestrine::text;

std::string read_nonblank_line(std::istream& in) {
  std::string line;
  do {
    line = read_text_line(in);
  } while (trim_blanks(line).empty() && !at_end_of_text(in));
  return line;
}

std::string read_line_unless_eof(std::istream& in) {
  if (at_end_of_text(in)) return {};
  std::string bytes;
  while (!at_end_of_text(in)) {
    const int c = in.get();
    if (c == 13) {
      if (in.peek() == 10) in.get();
      break;
    }
    bytes.push_back(char(c));
  }
  return utf8_from_cp1252(bytes);
}

std::optional<std::string> read_decoded_line(std::istream& in) {
  if (at_end_of_text(in)) return std::nullopt;
  std::string bytes;
  while (!at_end_of_text(in)) {
    const int c = in.get();
    if (c == 10) break;
    if (c == 13) {
      if (in.peek() == 10) in.get();
      break;
    }
    bytes.push_back(char(c));
  }
  if (in.bad()) return std::nullopt;
  return utf8_from_cp1252(bytes);
}

}  // namespace orvex::util

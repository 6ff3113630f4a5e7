#include "util/parsing/text_lines.h"

#include "text/code_page.h"
#include "text/text_basics.h"

namespace orvex::util {

using namespace kestrine::text;

namespace {

constexpr int eof = std::char_traits<char>::eof();

bool at_end(std::istream& in) { return !in.good() || in.peek() == eof; }

}  // namespace

std::string read_nonblank_line(std::istream& in) {
  std::string line;
  do {
    line = read_text_line(in);
  } while (trim_blanks(line).empty() && !at_end(in));
  return line;
}

std::string read_line_unless_eof(std::istream& in) {
  if (at_end(in)) return {};
  std::string bytes;
  while (!at_end(in)) {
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
  if (at_end(in)) return std::nullopt;
  std::string bytes;
  while (!at_end(in)) {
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

int detect_line_ends(std::istream& in) {
  int result = 1;
  for (int i = 0; i < 512 && !at_end(in); ++i) {
    const int c = in.get();
    if (c == 13) {
      result = 0;
      break;
    }
    if (i == 0 && c == 239) break;
  }
  in.clear();
  in.seekg(0);
  return result;
}

}  // namespace orvex::util

#include "text/text_line_reader.h"

#include <exception>

namespace kestrine::text {

std::string read_text_line(std::istream& in) {
  constexpr int eof = std::char_traits<char>::eof();
  std::string line;
  try {
    bool previous_cr = false;
    while (in.good() && in.peek() != eof) {
      const int c = in.get();
      if (c == 10) break;
      if (previous_cr) {
        // A lone CR ended the line: this character starts the next one.
        in.unget();
        break;
      }
      if (c >= 32 && c <= 126)
        line.push_back(char(c));
      else if (c == 9)
        line.push_back(' ');
      previous_cr = c == 13;
      if (line.size() == max_text_line) break;
    }
    if (in.bad()) return {};
  } catch (const std::exception&) {
    // A stream set to throw ends the line like a failed read.
    return {};
  }
  return line;
}

bool at_end_of_text(std::istream& in) {
  return !in.good() || in.peek() == std::char_traits<char>::eof();
}

int detect_line_ends(std::istream& in) {
  int result = 1;
  for (int i = 0; i < 512 && !at_end_of_text(in); ++i) {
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

}  // namespace kestrine::text

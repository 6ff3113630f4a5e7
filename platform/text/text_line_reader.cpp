#include "text/text_line_reader.h"

#include <exception>
#include <ios>
#include <streambuf>

namespace kestrine::text {

std::string read_text_line(std::istream& in) {
  constexpr int eof = std::char_traits<char>::eof();
  std::string line;
  if (!in.good()) return line;
  try {
    // The bytes are taken from the stream's buffer directly: a stream call per byte, each
    // with its own sentry, made line reading a large part of a text file's import. The
    // stream's state ends as its own calls would leave it: at the end of the file, eofbit.
    const std::istream::sentry ready(in, true);
    if (!ready) return line;
    std::streambuf& buffer = *in.rdbuf();
    // The kept characters gather in a small block that is appended whole.
    char kept[256];
    std::size_t held = 0;
    bool previous_cr = false;
    for (;;) {
      const int c = buffer.sgetc();
      if (c == eof) {
        in.setstate(std::ios::eofbit);
        break;
      }
      // After a lone CR this character starts the next line: it stays unread.
      if (previous_cr && c != 10) break;
      buffer.sbumpc();
      if (c == 10) break;
      if (c >= 32 && c <= 126)
        kept[held++] = char(c);
      else if (c == 9)
        kept[held++] = ' ';
      previous_cr = c == 13;
      if (held == sizeof kept) {
        line.append(kept, held);
        held = 0;
      }
      if (line.size() + held == max_text_line) break;
    }
    line.append(kept, held);
    if (in.bad()) return {};
  } catch (const std::ios_base::failure&) {
    // A stream set to throw ends the line like a failed read.
    return {};
  } catch (const std::exception&) {
    // So does a buffer that failed; the stream is bad, as its own reads would leave it.
    try {
      in.setstate(std::ios::badbit);
    } catch (const std::exception&) {
    }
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

#include "text/text_line_reader.h"

#include <cstddef>
#include <exception>
#include <ios>
#include <streambuf>

namespace kestrine::text {

namespace {

// The get area of any stream buffer, through the protected members every buffer has: a
// pointer to a member, named through this class, may be applied to any buffer.
struct GetArea : std::streambuf {
  static const char* next(std::streambuf& b) { return (b.*&GetArea::gptr)(); }
  static const char* end(std::streambuf& b) { return (b.*&GetArea::egptr)(); }
  static void advance(std::streambuf& b, int n) { (b.*&GetArea::gbump)(n); }
};

bool printable(unsigned char c) { return c >= 32 && c <= 126; }

}  // namespace

std::string read_text_line(std::istream& in) {
  constexpr int eof = std::char_traits<char>::eof();
  std::string line;
  if (!in.good()) return line;
  try {
    // The bytes are taken from the stream buffer's get area directly, as many as it holds
    // at a time, and a run of printable bytes is appended whole: a stream call per byte,
    // each with its own sentry, made line reading a large part of a text file's import.
    // The stream's state ends as its own calls would leave it: just after the line's end,
    // and at the end of the file, eofbit.
    const std::istream::sentry ready(in, true);
    if (!ready) return line;
    std::streambuf& buffer = *in.rdbuf();
    bool previous_cr = false;
    // What one byte does to the line: false when it ends the line before it (it stays
    // unread); `ended` when the line ends with it.
    const auto take = [&](unsigned char c, bool& ended) {
      // After a lone CR this character starts the next line: it stays unread.
      if (previous_cr && c != 10) return false;
      if (c == 10) {
        ended = true;
        return true;
      }
      if (printable(c))
        line.push_back(char(c));
      else if (c == 9)
        line.push_back(' ');
      previous_cr = c == 13;
      ended = line.size() == max_text_line;
      return true;
    };
    for (bool ended = false; !ended;) {
      const char* const from = GetArea::next(buffer);
      const char* const to = GetArea::end(buffer);
      if (from == to) {
        // An empty get area: the buffer refills it, or (a buffer without one) hands the
        // byte over by itself.
        const int c = buffer.sgetc();
        if (c == eof) {
          in.setstate(std::ios::eofbit);
          break;
        }
        if (GetArea::next(buffer) != GetArea::end(buffer)) continue;
        if (!take(static_cast<unsigned char>(c), ended)) break;
        buffer.sbumpc();
        continue;
      }
      const char* at = from;
      while (at != to && !ended) {
        if (!previous_cr && printable(static_cast<unsigned char>(*at))) {
          // The run of printable bytes, as far as the line's limit.
          const std::size_t room = max_text_line - line.size();
          const char* const limit = static_cast<std::size_t>(to - at) > room ? at + room : to;
          const char* run = at + 1;
          while (run != limit && printable(static_cast<unsigned char>(*run))) ++run;
          line.append(at, run);
          at = run;
          ended = line.size() == max_text_line;
          continue;
        }
        if (!take(static_cast<unsigned char>(*at), ended)) {
          ended = true;
          break;
        }
        ++at;
      }
      GetArea::advance(buffer, static_cast<int>(at - from));
    }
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

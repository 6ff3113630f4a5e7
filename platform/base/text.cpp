#include "base/text.h"

#include <algorithm>

namespace kestrine::base {
namespace {
template <typename IsBlank>
std::string_view trim_if(std::string_view s, IsBlank blank) {
  size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}
}  // namespace

std::string_view trim_blanks(std::string_view s) {
  return trim_if(s, [](char c) { return c == ' '; });
}

std::string_view trim_white(std::string_view s) {
  return trim_if(s, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = ascii_upper(c);
  return r;
}

std::string ascii_lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = ascii_lower(c);
  return r;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ascii_upper(x) == ascii_upper(y); });
}

}  // namespace kestrine::base

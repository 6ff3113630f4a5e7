#include "text/text_basics.h"

#include "base/text.h"

#include <QString>

#include <stdexcept>

namespace kestrine::text {

std::string_view trim_blanks(std::string_view s) { return kestrine::base::trim_blanks(s); }

std::string trim(std::string_view s) { return std::string(trim_blanks(s)); }

std::string trim_white_space(std::string_view s) {
  return std::string(kestrine::base::trim_white(s));
}

std::string trim_c_space(std::string_view s) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const std::size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(kSpace) - first + 1));
}

std::string upper_case(std::string_view s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size())).toUpper().toStdString();
}

std::string ascii_upper_case(std::string_view s) { return kestrine::base::ascii_upper(s); }

namespace {
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += continuation(c) ? 0 : 1;
  return n;
}

std::string_view first_chars(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  std::size_t seen = 0;
  while (i < s.size()) {
    if (!continuation(static_cast<unsigned char>(s[i]))) {
      if (seen == n) break;
      ++seen;
    }
    ++i;
  }
  return s.substr(0, i);
}

std::string yes_no_text(int flag) { return flag != 0 ? "Yes" : "No"; }

std::string pad_left(std::string_view text, int32_t width) {
  if (width < 0) throw std::invalid_argument("negative column width");
  const std::size_t chars = char_count(text);
  if (chars >= std::size_t(width)) return std::string(first_chars(text, std::size_t(width)));
  // One allocation: export cells pad every number of a file through here.
  std::string padded;
  padded.reserve(std::size_t(width) - chars + text.size());
  padded.append(std::size_t(width) - chars, ' ');
  padded.append(text);
  return padded;
}

std::string listing_column(std::string_view text, int32_t width) {
  if (width < 0) throw std::invalid_argument("negative column width");
  if (char_count(text) < std::size_t(width)) return pad_left(text, width);
  std::string widened(1, ' ');
  widened.append(text);
  return widened;
}

}  // namespace kestrine::text

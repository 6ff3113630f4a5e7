#include "text/null_text.h"

#include "text/text_basics.h"

#include <algorithm>

namespace kestrine::text {

std::string cut_at_null(std::string& text) {
  const auto nul = text.find('\0');
  if (nul != std::string::npos) text.erase(nul);
  return trim(text);
}

std::string text_before_null(std::string_view text) {
  std::string_view t = trim_blanks(text);
  const auto nul = t.find('\0');
  if (nul != std::string_view::npos) t = t.substr(0, nul);
  return trim(t);
}

std::string trim_api_string(std::string_view text) { return text_before_null(text); }

std::string blank_nulls(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), '\0', ' ');
  return trim(s);
}

}  // namespace kestrine::text

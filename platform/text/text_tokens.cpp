#include "text/text_tokens.h"

#include "text/text_basics.h"

#include <string_view>

namespace kestrine::text {

namespace {

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }
bool is_field_mark(char c) { return c == ',' || c == ';' || c == '\''; }
bool is_separator(char c) { return is_blank_or_tab(c) || is_field_mark(c); }

std::string_view skip_blanks_and_tabs(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && is_blank_or_tab(s[i])) ++i;
  return s.substr(i);
}

}  // namespace

std::string next_token(std::string& line) {
  const std::string trimmed = trim(line);
  std::string_view text = trimmed;
  std::string_view token;
  std::string_view rest;

  for (;;) {
    text = skip_blanks_and_tabs(text);
    if (text.empty()) {
      line.clear();
      return {};
    }
    if (text.front() != '"') {
      std::size_t end = 0;
      while (end < text.size() && !is_separator(text[end])) ++end;
      token = text.substr(0, end);
      rest = text.substr(end);
      break;
    }
    if (text.size() == 1) {
      line.clear();
      return {};
    }
    const std::string_view after = text.substr(1);
    const auto close = after.find('"');
    if (close == std::string_view::npos) {
      // A lone opening quote is ignored.
      text = after;
      continue;
    }
    token = after.substr(0, close);
    rest = after.substr(close + 1);
    break;
  }

  rest = skip_blanks_and_tabs(rest);
  if (!rest.empty() && is_field_mark(rest.front())) rest.remove_prefix(1);
  std::string result = trim(token);
  line.assign(rest);
  return result;
}

}  // namespace kestrine::text

#include "dao/jet_sql/jet_tokens.h"

#include "base/text.h"
#include "dao/dao_error.h"

namespace kestrine::dao::jet {

bool iequals(std::string_view a, std::string_view b) {
  return kestrine::base::equal_ignoring_ascii_case(a, b);
}

std::string upper(std::string_view s) { return kestrine::base::ascii_upper(s); }

std::string lower(std::string_view s) { return kestrine::base::ascii_lower(s); }

bool Token::is_word(std::string_view w) const { return kind == Tok::Word && iequals(text, w); }

std::string quote_identifier(std::string_view name) {
  std::string r = "\"";
  for (char c : name) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

std::string quote_string(std::string_view value) {
  std::string r = "'";
  for (char c : value) {
    if (c == '\'') r += '\'';
    r += c;
  }
  return r + "'";
}

namespace {
bool word_start(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool word_char(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

[[noreturn]] void syntax(const std::string& what) {
  raise(err::SyntaxError, "Syntax error in SQL statement: " + what);
}
}  // namespace

Tokens tokenize(std::string_view s) {
  Tokens out;
  size_t i = 0, n = s.size();
  bool space = false;
  auto push = [&](Tok k, std::string text) {
    out.push_back(Token{k, std::move(text), space});
    space = false;
  };
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c)) {
      space = true;
      ++i;
      continue;
    }
    if (c == '-' && i + 1 < n && s[i + 1] == '-') {  // comment to end of line
      while (i < n && s[i] != '\n') ++i;
      space = true;
      continue;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      if (e == std::string_view::npos) syntax("unterminated comment");
      i = e + 2;
      space = true;
      continue;
    }
    if (c == '\'' || c == '"') {
      char q = static_cast<char>(c);
      std::string v;
      size_t j = i + 1;
      for (;;) {
        if (j >= n) syntax("unterminated text literal");
        if (s[j] == q) {
          if (j + 1 < n && s[j + 1] == q) {
            v += q;
            j += 2;
            continue;
          }
          break;
        }
        v += s[j++];
      }
      push(Tok::String, std::move(v));
      i = j + 1;
      continue;
    }
    if (c == '[') {
      size_t e = s.find(']', i + 1);
      if (e == std::string_view::npos) syntax("missing ']' after a name");
      push(Tok::Name, std::string(s.substr(i + 1, e - i - 1)));
      i = e + 1;
      continue;
    }
    if (c == '`') {
      size_t e = s.find('`', i + 1);
      if (e == std::string_view::npos) syntax("missing '`' after a name");
      push(Tok::Name, std::string(s.substr(i + 1, e - i - 1)));
      i = e + 1;
      continue;
    }
    if (c == '#') {
      size_t e = s.find('#', i + 1);
      if (e == std::string_view::npos) syntax("unterminated date literal");
      push(Tok::Date, std::string(s.substr(i + 1, e - i - 1)));
      i = e + 1;
      continue;
    }
    if (std::isdigit(c) ||
        (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      size_t j = i;
      while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      if (j < n && s[j] == '.') {
        ++j;
        while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      }
      if (j < n && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < n && std::isdigit(static_cast<unsigned char>(s[k]))) {
          j = k;
          while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        }
      }
      push(Tok::Number, std::string(s.substr(i, j - i)));
      i = j;
      continue;
    }
    if (word_start(c)) {
      size_t j = i + 1;
      while (j < n && word_char(static_cast<unsigned char>(s[j]))) ++j;
      push(Tok::Word, std::string(s.substr(i, j - i)));
      i = j;
      continue;
    }
    if (c == '?') {
      push(Tok::Param, "?");
      ++i;
      continue;
    }
    static const char* two[] = {"<>", "<=", ">=", "!=", "||"};
    bool matched = false;
    for (const char* t : two) {
      if (s.substr(i, 2) == t) {
        push(Tok::Op, t);
        i += 2;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (std::string_view("=<>+-*/\\&^(),.;!").find(static_cast<char>(c)) !=
        std::string_view::npos) {
      push(Tok::Op, std::string(1, static_cast<char>(c)));
      ++i;
      continue;
    }
    syntax(std::string("unexpected character '") + static_cast<char>(c) + "'");
  }
  return out;
}

}  // namespace kestrine::dao::jet

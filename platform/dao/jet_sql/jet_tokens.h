#pragma once
// Tokens of the system's SQL text: the translator rewrites token lists, never raw text,
// so that string literals, bracketed names, #dates# and comments are never touched.
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::dao::jet {

enum class Tok {
  Word,    // keyword, bare name or function name
  Name,    // [bracketed name]; text holds the name without brackets
  String,  // 'text' or "text"; text holds the value, quotes undone
  Number,  // numeric literal as written
  Date,    // #date#; text holds what stood between the marks
  Op,      // operator or punctuation
  Param,   // ? placeholder of a bound value
  Raw,     // text the translator inserts as it stands
};

struct Token {
  Tok kind;
  std::string text;
  bool space_before = false;

  bool is_op(std::string_view op) const { return kind == Tok::Op && text == op; }
  // Case-insensitive keyword test for words.
  bool is_word(std::string_view w) const;
};

using Tokens = std::vector<Token>;

// Splits text into tokens; raises a syntax error for an unterminated literal or name.
Tokens tokenize(std::string_view sql);

// Case-insensitive ASCII comparison used for keywords and names.
bool iequals(std::string_view a, std::string_view b);
std::string upper(std::string_view s);
std::string lower(std::string_view s);

// SQL quoting for the engine.
std::string quote_identifier(std::string_view name);
std::string quote_string(std::string_view value);

}  // namespace kestrine::dao::jet

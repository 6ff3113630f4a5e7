// A text as a literal of a statement or criteria text: between two quote characters,
// each of them inside it doubled.
#pragma once

#include <string>
#include <string_view>

namespace orvex::db {

inline std::string quoted_text(std::string_view text, char quote) {
  std::string out(1, quote);
  for (char c : text) {
    out += c;
    if (c == quote) out += quote;
  }
  return out + quote;
}

}  // namespace orvex::db

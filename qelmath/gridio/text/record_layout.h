// Layouts of formatted text records: a field list such as (I7,1P,G12.4,0P,3F6.2,/,2X,'text')
// parsed into the flat sequence of fields one pass over the list writes, with repeat
// counts and parenthesised groups expanded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel::modelling {

struct RecordField {
  enum class Kind {
    Integer,   // Iw, Iw.m
    Fixed,     // Fw.d
    Exponent,  // Ew.d
    General,   // Gw.d
    Text,      // Aw, or A (width < 0)
    Blanks,    // nX
    LineEnd,   // /
    Literal,   // a quoted text
    Scale,     // kP
  };
  Kind kind = Kind::Literal;
  int32_t width = 0;    // w; n of nX; k of kP
  int32_t digits = -1;  // d, or m of Iw.m (-1: not given)
  std::string text;     // the text of a literal

  // Whether the field takes a value from the list.
  bool takes_value() const {
    return kind == Kind::Integer || kind == Kind::Fixed || kind == Kind::Exponent ||
           kind == Kind::General || kind == Kind::Text;
  }
};

// The fields of a layout, with or without its outer parentheses. Throws
// std::invalid_argument for a layout it cannot read.
std::vector<RecordField> parse_record_layout(std::string_view layout);

}  // namespace qel::modelling

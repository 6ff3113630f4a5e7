// The number texts of the text grid formats, whatever the user's locale: "." is always
// the decimal point.
#pragma once

#include <cstdint>
#include <string>

namespace qelgrid::gridexport {

// The pattern "  0.000000E+00; -0.000000E+00": two blanks (a blank and "-" for a
// negative value), one digit, six decimals and an exponent of at least two digits;
// 14 characters while the exponent has two.
std::string pattern_text(float value);

// The shortest text of the value with at most 15 (a Double) or 7 (a Single)
// significant digits, the exponent form where fixed notation would need more, a blank
// in front of a value that is not negative: " 25", " 499987.5", "-.5", " 1.234568E+07".
std::string general_double_text(double value);
std::string general_single_text(float value);

// A general text followed by one blank: the value lines of GXF and ArcInfo headers.
std::string double_number_line(double value);
std::string single_number_line(float value);

// The plain digits of an integer.
std::string integer_text(int64_t value);

// format_number_field of the number taken as a Single: `width` characters with
// `decimals` decimals, asterisks when too wide; empty when width <= 0, decimals < 0 or
// width < decimals + 1.
std::string format_value_field(double value, int32_t width, int32_t decimals);

}  // namespace qelgrid::gridexport

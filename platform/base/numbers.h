// Locale-independent reading of numbers: '.' is always the decimal point, whatever
// locale the process runs in. Two spellings of a real are read, each where it belongs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrine::base {

// A number as text headers write it ("12", "-1.5e3", "2.0D+02", ".5"): surrounding
// blanks, tabs and line ends allowed, "D" as an exponent mark, and "nan", "inf" and
// "infinity" accepted, since headers give their no-value marker so.
std::optional<double> parse_header_real(std::string_view text);

// A number in free form as list input gives it: optional sign, digits with an optional
// point, an optional exponent (E, D or Q, or a bare sign: "1.5-3"). The whole field is
// the number, no blanks; "nan" and "inf" are not numbers here.
std::optional<double> parse_free_form_real(std::string_view field);

// Both readers: a value too small to hold is zero with its sign; a value too large to
// hold is not read.

// Decimal digits with an optional sign; the whole field is the number.
std::optional<int32_t> parse_int32(std::string_view field);

// The leading number of a text with "." as the decimal point; blanks, tabs and line
// feeds inside it are skipped; it stops at the first character that cannot continue
// the number ("1,5" reads as 1). A text that does not start with a number reads as 0.
double leading_number(std::string_view text);

// Rounded to the nearest integer, halves to the even neighbour (2.5 to 2, 3.5 to 4), as
// the integer conversions of the stored programs round; whatever rounding mode the
// floating-point environment is in. NaN and the infinities come back as they are.
double round_half_even(double v);
// The same as a 32-bit integer; a value beyond its range gives the nearest end, NaN 0.
int32_t round_half_even_to_int32(double v);

}  // namespace kestrine::base

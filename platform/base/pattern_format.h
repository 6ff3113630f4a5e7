// Numbers written as text by a format pattern of digit placeholders, as displays and
// listings use them ("0", "0.000", "#,##0.0", "0.00E+00", ...), whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace kestrine::base {

// Formats with the pattern, using the given decimal and group separators. Pattern
// characters: "0" (digit, shown), "#" (digit, shown when significant), "." (decimal
// point), "," between digit placeholders (group thousands), "%" (value times 100),
// "E+0", "E-0", "e+0", "e-0" (exponent), "\x" and "..." (literal text); a second section
// after ";" formats negative values (without their sign), a third one zero. Any other
// character is written as it stands. Halves round away from zero, on the value's 15
// significant decimal digits.
std::string format_pattern(double value, std::string_view pattern, char decimal = '.',
                           char group = ',');

// The value with one decimal ("0.0"), as listings and messages show distances and
// values: the rounding of format_pattern, not printf's.
std::string one_decimal(double value);

}  // namespace kestrine::base

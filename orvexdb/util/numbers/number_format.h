// Numbers written as text by a format pattern of digit placeholders, as the displays
// and listings of the program use them ("0", "0.000", "#,##0.0", "0.00E+00", ...).
#pragma once

#include <string>
#include <string_view>

namespace orvex::util {

// Formats with the pattern, using the given decimal and group separators. Pattern
// characters: "0" (digit, shown), "#" (digit, shown when significant), "." (decimal
// point), "," between digit placeholders (group thousands), "%" (value times 100),
// "E+0", "E-0", "e+0", "e-0" (exponent), "\x" and "..." (literal text); a second section
// after ";" formats negative values (without their sign), a third one zero. Any other
// character is written as it stands. Halves round away from zero, on the value's 15
// significant decimal digits.
std::string format_pattern(double value, std::string_view pattern, char decimal = '.',
                           char group = ',');

// The same with the user's locale's separators, for texts the user reads.
std::string format_pattern_for_display(double value, std::string_view pattern);

}  // namespace orvex::util

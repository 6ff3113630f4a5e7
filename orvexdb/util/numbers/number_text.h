// Numbers and coordinates in the texts of instrument and exchange files, and numbers
// turned back into text for display.
#pragma once

#include "util/numbers/number_format.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::util {

// "0" for no decimals, else "0." and that many zeros, with the locale's decimal
// separator. With strip, trailing zeros after the separator go, keeping one digit
// (2.500 gives 2.5, 3.000 gives 3.0).
std::string format_number(double value, int32_t decimals, bool strip);
// Without strip, with the locale's separators found before (for many numbers of a line).
std::string format_number(double value, int32_t decimals, const DisplaySeparators& separators);

// Empty for a missing value (below -1e30), else the value formatted with the pattern.
std::string format_if_valid(double value, std::string_view pattern);

// A number with an optional hemisphere letter: "12.5S" and "12.5w" give -12.5, "12.5N"
// gives 12.5. A text that is not a number gives 0; an empty text -99999.
double parse_coordinate_value(std::string_view text);

}  // namespace orvex::util

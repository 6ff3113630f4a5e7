// Decimal degrees written as degrees, minutes and seconds for display and listings.
#pragma once

#include <cstdint>
#include <string>

namespace kestrine::base {

// The mode's magnitude chooses the seconds: 0 or 1 "#0.000", 2 whole seconds, 3 whole
// seconds between ' and ", 4 and 5 four and five decimals, 6 or more none. A negative
// mode appends N or S, a positive one E or W; mode 0 puts "-" before a negative angle.
// The text is a single blank when the angle is too large to count in seconds.
void format_dms(double value, std::string& text, int32_t mode);
// The same text as a result.
std::string format_dms(double value, int32_t mode);

}  // namespace kestrine::base

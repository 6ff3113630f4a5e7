// The fixed-width text of a number, as the viewer's text grids and read-outs write it:
// right-aligned, "." as the decimal point whatever the locale, asterisks when it does
// not fit.
#pragma once

#include <cstdint>
#include <string>

namespace qelgrid::viewer {

// |value| with `decimals` decimals, "-" in front of a negative value (a small negative
// value can give "-0.00"), blanks in front up to `width`; `width` asterisks when longer.
// Empty when width < decimals + 1, width <= 0 or decimals < 0.
std::string format_number_field(float value, int32_t width, int32_t decimals);

}  // namespace qelgrid::viewer

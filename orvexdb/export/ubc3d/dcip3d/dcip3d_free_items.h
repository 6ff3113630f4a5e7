// Free items of the UBC 3-D control and topography files: a blank before a value that
// is not negative (its minus sign otherwise), one blank after, "." as the point, and as
// many digits as read back to the same value.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::output {

std::string free_item(int32_t value);
// A single-precision value: up to 7 significant digits.
std::string free_item(float value);
// A double-precision value: up to 15 significant digits.
std::string free_item(double value);

}  // namespace orvex::output

// Linear interpolation in a table of three value columns over an ascending x column.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace orvex::util {

// Returns 0 and writes the three values at x; -1 (outputs untouched) when the table is
// empty or x lies outside x[0]..x[n-1]. An x within 0.01 of the row the search ends on
// takes that row's values. Rows of equal x divide by 0.0001, never by 0.
int32_t interpolate_table(std::span<const double> x_list, std::span<const double> first,
                          std::span<const double> second, std::span<const double> third, double x,
                          std::array<double, 3>& values);

}  // namespace orvex::util

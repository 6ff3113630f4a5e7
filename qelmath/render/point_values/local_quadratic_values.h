// Values of a grid held in memory at points by the local quadratic rule: biquadratic
// where the 3 x 3 nodes around a point are valid, a cascade of lower-order rules where
// some are dummies. Used by the contour masks.
#pragma once

#include <cstdint>
#include <span>

#include "common/grid_header.h"

namespace qel {

// `grid` holds NC x NR values (IHDR 8, 9), the south row first; the geometry is DHDR 1-6.
// A negative `npts` means |npts| points interpolated on log10 values. x, y and values hold
// |npts| entries; values get -1.0E32 where a point has none. Returns 0, or -1 (nothing
// written) when NC or NR is below 1.
int32_t geoval(std::span<const float> grid, const Ihdr& ihdr, const Dhdr& dhdr, int32_t npts,
               std::span<const double> x, std::span<const double> y, std::span<float> values);

}  // namespace qel

// Polygon masks of grid files: cells inside or outside a polygon blanked or set to a
// value, in place, optionally with the polygon grown or shrunk by a distance band.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/grid_header.h"

namespace qel::render {

// A polygon as its edge table (|n| + 1 records of 5 values) and the tolerance of the
// inside test; a negative count swaps inside and outside.
struct MaskPolygon {
  int32_t n = 0;
  std::span<const double> table;
  double tolerance = 0;
};

// Modes: 0 blanks cells inside, 1 outside, 2 sets cells inside to DHDR(8), 3 outside;
// other modes change nothing. Dummy cells never change. The band grows (> 0) or shrinks
// (< 0) the polygon when larger than DHDR(5)/100. Rows whose cells all stay are not
// rewritten. 0, or -1 for a blank name, a missing file, or a file whose own header does
// not hold IHDR 8 x 9 cells of 4 bytes (the file is not changed then).
int32_t polygon_mask(const std::string& file, const Ihdr& ih, const Dhdr& dh, int32_t mode,
                     double band, const MaskPolygon& polygon);

}  // namespace qel::render

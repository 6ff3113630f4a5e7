// Values of a block model at arbitrary points: the containing cell's value, or a value
// interpolated between cell centres (tricubic Catmull-Rom, or trilinear with a gradient
// fallback near dummy cells), optionally in a transformed value domain.
#pragma once

#include <cstdint>

#include "modelling/sections/block_model.h"

namespace qel::sections {

// `type`: 0 the containing cell's value; 1 interpolate the values as they are; any other
// value interpolate transformed values. `ipad` > 0: the point must lie in the unpadded
// part of the mesh. The point (xp, yp, zp) has zp as an elevation. Each returns -1.0E32
// where the point has no value and reports the cells it used in `cell`.

// Tricubic Catmull-Rom over 4 x 4 x 4 centres, asinh transform; accepts points within
// 0.001 of the (usable) mesh. `cell` receives the containing cell.
float bicubic_cell_interpolation(int32_t type, int32_t ipad, double xp, double yp, double zp,
                                 const BlockModel& m, CellIndex& cell);

// Trilinear between the eight surrounding centres, log10 transform; no tolerance. `cell`
// receives the containing cell, then the base cell of the interpolation.
float bilinear_cell_interpolation(int32_t type, int32_t ipad, double xp, double yp, double zp,
                                  const BlockModel& m, CellIndex& cell);

// The earlier single-precision Catmull-Rom form with a natural-log transform; `type` 0
// gives no value.
float bicubic_cell_interpolation_old(int32_t type, int32_t ipad, double xp, double yp, double zp,
                                     const BlockModel& m, CellIndex& cell);

}  // namespace qel::sections

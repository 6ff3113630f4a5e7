// Depth-relative masks: cells of a grid file blanked, in place, where a second grid has
// no value, after the second grid has been closed upward column by column.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/grid_header.h"

namespace qel::render {

// The mask grid's preparation, in place on its cells in storage order: mode 2 first
// marks with -1000.0 the margins of rows holding at least two values; then each column is
// walked northward from its southernmost cell (mode 2: holes filled from below, markers
// turned into dummies; other modes: every cell north of the lowest value takes it).
void close_mask_upward(int32_t mode, const Ihdr& ih, std::span<float> cells);

// Blanks the target's valid cells where the prepared mask grid has no value, the mask
// being sampled at the cell's own y (mode 0) or at its depth below the top of the data
// in its column (other modes), never north of the mask's north row. 0; -1 for blank or
// missing names, extents that do not overlap (x, and for mode 0 also y), a file whose own
// header does not hold its records' 4-byte cells, or grids too large to hold (no file
// changed then); otherwise the point-value service's last status.
int32_t depth_mask(int32_t mode, const std::string& target, const Ihdr& ih1, const Dhdr& dh1,
                   const std::string& mask, const Ihdr& ih2, const Dhdr& dh2);

}  // namespace qel::render

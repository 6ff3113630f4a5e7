// Writes a grid solved on a rotated working frame onto the caller's map lattice: the
// working grid goes to a temporary grid file under a unique name, which is resampled
// onto the lattice and removed again on every path.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "gridio/grid_writers.h"
#include "gridops/grid_rotate.h"

namespace qel {

struct RotatedGrid {
  int32_t nx = 0, ny = 0;  // working frame nodes; values row after row, south row first
  double xo = 0, yo = 0;   // origin offsets of the working frame, in cells
  float phi = 0;           // frame angle in degrees, as normalised by the driver
};

// The caller's grid: nodes at x0 + i*dx, y0 + j*dy (0-based), `roworder` as for the writers.
struct MapGrid {
  double x0 = 0, y0 = 0, dx = 1, dy = 1;
  int32_t nx = 0, ny = 0;
  int32_t roworder = 1;
};

// A box of the working frame, in cells from the caller's first node.
struct FrameBox {
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  bool usable() const { return umax > umin && vmax > vmin; }
};

// The data's box clipped to the caller's grid turned into the working frame plus a
// margin of two cells: the working frame follows the grid asked for, not stray points.
FrameBox clip_to_footprint(const FrameBox& data, const MapGrid& grid, float sin_phi, float cos_phi);

// Writes `name` from `values` (working-frame values, untransformed units kept; values at
// `dummy` are blanks) with the inverse of `transform` applied. Returns 0, or the
// writer's or the rotation's negative status with no temporary file left. `range` gets
// the range of the written values in data units.
int32_t write_rotated_grid(const std::string& name, std::span<const float> values,
                           const RotatedGrid& frame, const MapGrid& grid, float dummy,
                           int32_t transform, ValueRange& range);

}  // namespace qel

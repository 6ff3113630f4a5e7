// Joins two grids along a stitch line into one Geosoft grid on a mesh the caller
// chooses: one grid is levelled to the other by the mean mismatch along the line (and,
// with smoothing, by a smooth correction surface), and the two are blended across a
// feather band on grid 2's side. Writes a mismatch table beside it and, with
// smoothing, keeps the correction surface as a grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/grid_header.h"
#include "stitching/stitch_levelling.h"

namespace qel::stitch {

// An input grid as its header reader described it; read only through the cell
// interpolation, so it must hold 4-byte reals.
struct InputGrid {
  std::string file;
  Ihdr ihdr{};
  Dhdr dhdr{};
};

struct StitchRequest {
  std::string base;          // names the side files
  InputGrid grid1;           // right of the line
  InputGrid grid2;           // left of the line
  float smoothing = 0.0f;    // H: above 0 builds the correction surface
  int32_t mode = 0;          // 0: grid 2 is the reference; 1: grid 1 is
  float feather = 0.0f;      // W
  float margin = 0.0f;       // E
  std::vector<double> x, y;  // the stitch line; a closed line gains one point here
  std::string output;
  Mesh mesh;
};

// Side files named from the base.
inline constexpr const char* kMismatchSuffix = "_mismatch.dat";
inline constexpr const char* kCorrectionSuffix = "_stitch_grid_smooth.grd";

// 0, or -1 with no output left behind (no stitched grid, table or correction grid) and
// no work file remaining.
int32_t stitch_grids(StitchRequest& q);

}  // namespace qel::stitch

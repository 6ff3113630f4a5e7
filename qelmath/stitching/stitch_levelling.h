// The arithmetic of a grid stitch apart from its files: the window on the output mesh,
// the side-file names, the mismatch table, the smoothing of the mismatch along the line
// and the merge of one output cell.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/grid_header.h"
#include "stitching/stitch_line.h"

namespace qel::stitch {

// The output mesh: cell (i, j), 0-based, lies at (x0 + i * dx, y0 + j * dy); x1 and y1
// bound the window on the east and north.
struct Mesh {
  double x0 = 0.0, x1 = 0.0, dx = 0.0;
  int32_t nx = 0;
  double y0 = 0.0, y1 = 0.0, dy = 0.0;
  int32_t ny = 0;
};

// The window and the output cells it covers (1-based, as the mesh counts them).
struct MeshWindow {
  Window window;
  int32_t col_first = 0, col_last = 0, row_first = 0, row_last = 0;
};

// Extent in map units: west, east, south, north.
struct Extent {
  double west = 0.0, east = 0.0, south = 0.0, north = 0.0;
};

// The line's bounding box widened by `reach` on every side, clipped to the mesh bounds,
// then (when given) enlarged to hold `levelled`. nullopt when the window misses the mesh
// or is narrower or lower than `w`.
std::optional<MeshWindow> place_window(std::span<const double> x, std::span<const double> y,
                                       float reach, float w, const Mesh& mesh,
                                       const std::optional<Extent>& levelled);

// The side file named from the base: the part before its last "." (the whole base when
// it has none) followed by `suffix`.
std::string side_file_name(const std::string& base, const std::string& suffix);

// One row of the mismatch table (grid 2 already levelled by the shift).
struct MismatchPoint {
  double x = 0.0, y = 0.0;
  float grid1 = 0.0f, grid2 = 0.0f;
};

// The table's header and one fixed-width line per point, each ending in a line feed.
std::string mismatch_table(std::span<const MismatchPoint> points);

// Half-width of the running mean for smoothing distance h over n compared points.
int32_t running_mean_half_width(float h, double dx, int32_t n);
// The mean of the 2 * half + 1 values round each one; indices past the ends wrap round
// on a closed line and repeat the end value on an open one.
std::vector<float> running_mean(std::span<const float> d, int32_t half, bool closed);

// Which grid is levelled to the other, and by how much.
struct Levelling {
  int32_t mode = 0;    // 0: grid 1 is levelled to grid 2; 1: grid 2 to grid 1
  float shift = 0.0f;  // mean of grid 1 - grid 2 along the line
  // A missing value stays the dummy whatever the shift.
  float l1(float v, float c) const { return mode == 0 && !is_dummy(v) ? v - shift - c : v; }
  float l2(float v, float c) const { return mode == 0 || is_dummy(v) ? v : v + shift + c; }
};

// What the merge knows of one output cell.
struct CellInputs {
  float a = 0.0f, b = 0.0f;    // grid 1 and grid 2 interpolated at the cell
  float c = 0.0f;              // the correction there, 0 when there is none
  bool inside = false;         // the cell lies in the window
  float code = 0.0f;           // its feather code (inside only)
  float aw = 0.0f, bw = 0.0f;  // the gap-filled window grids (inside only)
};

float merge_cell(const Levelling& lev, const CellInputs& in);

}  // namespace qel::stitch

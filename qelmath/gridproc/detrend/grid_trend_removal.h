// Removal of a fitted plane from a window of a grid held in memory or in its open file,
// row by row, with the x and y convention of the grid detrending routines so that
// coefficients fitted there are removed here unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "common/byte_file.h"
#include "gridproc/detrend/grid_plane_fit.h"

namespace qel {

// The grid (`nx` x `ny` 4-byte reals after a 512-byte header in the file) and the window
// of `nc` x `nr` cells after `ic` columns and `ir` rows. Rows are counted from the south
// as the file access counts them; an in-memory grid holds row r as its r-th row.
struct TrendWindow {
  int32_t nc = 0;
  int32_t nr = 0;
  double dx = 0.0;
  double dy = 0.0;
  int32_t sense = 1;
  int32_t nx = 0;
  int32_t ny = 0;
  int32_t ic = 0;
  int32_t ir = 0;
};

// Subtracts the plane from the cells above -1.0E32 of one row of a window: cell i
// (0-based) lies at x = dx*i, the row at y.
void remove_plane_from_row(std::span<float> cells, double dx, double y, const Plane& plane);

// Subtracts a0 + ax*dx*(i-1) + ay*y from every window cell (i, m) above -1.0E32, with
// y = dy*(m-1) for storage sense 1 and dy*(nr-m+1) otherwise. A trend option above 1
// means there is nothing to remove. `grid` is the whole grid when `in_memory`, else a
// buffer of at least `nx` reals through which each grid row of the window is read from
// `file` and written back whole. Returns false, changing nothing, for a window outside
// the grid or a grid that does not fit `grid`; false also when a row cannot be read or
// written back.
bool grdext_remove_trend(ByteFile* file, const TrendWindow& w, bool in_memory,
                         std::span<float> grid, const Plane& plane, int32_t trend_option);

}  // namespace qel

// Fitting a plane to the valid cells of a grid and writing the grid with the plane removed
// and the plane itself as grids.
#pragma once

#include <cstdint>
#include <string_view>

#include "gridproc/detrend/grid_plane_fit.h"

namespace qel {

// Statuses of the detrending routines (0 on success).
constexpr int32_t DETREND_NO_VALID_CELL = -1;
constexpr int32_t DETREND_INPUT_FAILED = -999;   // header unreadable, input not opened or short
constexpr int32_t DETREND_OUTPUT_FAILED = -998;  // the detrended grid not made or written
constexpr int32_t DETREND_TREND_FAILED = -997;   // the plane grid not made or written
// Only uncompressed Geosoft grids of 4-byte reals stored by rows are read; other grids
// are converted first.
constexpr int32_t DETREND_NOT_REAL_GRID = -996;

// Which cells enter the fit.
constexpr int32_t FIT_ROW_COLUMN_ENDS = 0;  // first and last valid cell of each row and column
constexpr int32_t FIT_ALL_CELLS = 1;        // every valid cell; other options fit no cell

// What a detrending routine returns: on success all of it; with no valid cell only the
// mean (0); on any other failure nothing.
struct DetrendResult {
  float mean = 0.0f;
  Plane plane;
};

// Fits the plane (x from the first column, y = (r-1)*dy for storage sense 1 and
// (rows-r+1)*dy otherwise, r counted from the south) and, unless `output` is blank,
// writes `output` (input minus plane over each row's valid span) and the plane grid named
// by trend_grid_name. No file is left behind on failure.
int32_t detrend_grid_plane(int32_t option, std::string_view grid, std::string_view output,
                           DetrendResult& result);

// The older routine: fits over the outline cells (each row's ends and the column ends
// between them), takes rows in stored order, writes a grid stored from the south, and
// its second output "<name>_detrend.grd" holds the plane at the valid cells.
int32_t detrend_grid_old(std::string_view grid, std::string_view output, DetrendResult& result);

}  // namespace qel

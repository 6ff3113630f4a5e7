// Filling every dummy cell of a padded grid before a wavenumber-domain transform. Two
// schemes that give different grids; the memory available picks one:
// - the staged scheme (grid in memory, flag and weight arrays to be had) grows the data
//   outward with 5 x 5 and then 3 x 3 weighted means and blends the estimated band into
//   a fill value, leaving no dummy cell;
// - the row-buffer scheme repeats 5 x 5 weighted means in a window that grows for a few
//   passes, then continues the window's border to the grid's edge.
// Cells count as dummy below -1.0E30. Columns and rows here are 1-based.
#pragma once

#include <cstdint>
#include <span>

#include "gridproc/extension/extension_grid.h"

namespace qel::gridproc {

// The data's bounding box on entry; the final window of the row-buffer scheme on return.
struct PaddedBox {
  int32_t imin = 1, imax = 1, jmin = 1, jmax = 1;
};

// The staged scheme on `grid` (nex x nvx, row after row); `nextend` sets the stages.
// Returns 0, or ALLOCATION_FAILED with the grid untouched when its work arrays cannot
// be had.
int32_t extend_padded_grid_in_memory(std::span<float> grid, int32_t nex, int32_t nvx,
                                     int32_t nextend, float fill);

// The row-buffer scheme. `window` holds at least five rows of the grid's columns.
// False when a row of a streamed grid cannot be read or written.
bool extend_padded_rows(ExtensionGrid& grid, std::span<float> window, PaddedBox& box,
                        int32_t nextend);

// The staged scheme when the grid is in memory and its arrays can be had, else the
// row-buffer scheme. `status` keeps the staged scheme's allocation code when the
// row-buffer scheme ran instead. False on a file failure of the row-buffer scheme.
bool extend_padded_grid(ExtensionGrid& grid, std::span<float> window, PaddedBox& box,
                        int32_t nextend, float fill, int32_t& status);

}  // namespace qel::gridproc

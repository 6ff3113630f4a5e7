// How many cells the viewer steps when it reads a grid, so that a large grid is shown
// at no more than about MaxCells cells a side.
#pragma once

#include <array>
#include <cstdint>

namespace qelgrid::viewer {

using GridIntegerHeader = std::array<int32_t, 17>;  // IHDR, slot 1 at index 0
using GridRealHeader = std::array<double, 22>;      // DHDR, slot 1 at index 0

// 1, or when max_cells > 0 and the grid has more than 64 columns and rows, the smallest
// step for which the square root of the read columns times rows is at most max_cells;
// the read counts after each step are (east - west) / dx / step + 1 and (north - south) /
// dy / step + 1, rounded halves to even. A header without positive cell sizes gives 1.
int32_t compute_read_increment(int32_t max_cells, const GridIntegerHeader& ihdr,
                               const GridRealHeader& dhdr);

}  // namespace qelgrid::viewer

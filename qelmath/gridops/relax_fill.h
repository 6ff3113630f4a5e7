// Dummy fill of a grid in memory by relaxation: the fill advances one cell a sweep from
// the valid cells, each filled cell relaxing toward the weighted mean of its neighbours.
#pragma once

#include <cstdint>
#include <span>

namespace qel {

// `grid` holds columns x rows single reals, the column index fastest; cells below
// -1.0E30 are dummies. Every dummy first takes `fill`; sweeps then update the interior
// cells the fill has reached until the largest change of a sweep is at most `tolerance`
// or 4 * factor + 1 sweeps (at least one) have run. Cells of the outer columns and rows
// are never updated. Returns 0, or -1 (grid smaller than columns x rows, no memory for
// the cell states) with the grid unchanged.
int32_t relax_fill_dummies(int32_t columns, int32_t rows, std::span<float> grid, int32_t factor,
                           float fill, float tolerance);

}  // namespace qel

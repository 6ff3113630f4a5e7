// Resampling a block of a work grid to new cell sizes.
#pragma once

#include <cstdint>
#include <string>

#include "common/grid_header.h"
#include "render/resample/grid_window.h"

namespace qel::render {

// Writes the block the window selects (as `grid_subset` chooses it, limits found on an
// axis without a window handed back in `w`) as a work grid with cells of dxnew x dynew.
// Equal cell sizes copy the cells; other sizes give every output node the input's
// value there by the point-value service. 0; -1 for blank or missing names, an output
// naming the input, cell sizes that are not positive and finite or leave no column or
// row, a block below 5 x 5 cells (no output then), or a failed write (output removed);
// when resampling, otherwise the point-value service's last status.
int32_t grid_resample(const std::string& infile, const Ihdr& ih, const Dhdr& dh,
                      const std::string& outfile, GridWindow& w, double dxnew, double dynew);

}  // namespace qel::render

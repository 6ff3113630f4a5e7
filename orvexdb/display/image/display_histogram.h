// The image display's histogram of a grid and the equalisation table that spreads its
// values evenly over the 4096 colour positions.
#pragma once

#include "display/image/grid_header.h"

#include <cstdint>
#include <span>
#include <string>

namespace orvex::display {

// Maps each of the 4096 value bins to a colour position 1..4096 by the running sum of
// the counts (the first bin's count is ignored and set to 0; totals above 32000 are
// scaled down to about 32000). A range narrower than 0.00001 gives the identity table.
void build_equalisation_table(double range_min, double range_max, std::span<int32_t> counts,
                              std::span<int32_t> table);

// Counts the grid's values (the fraction of cells sampled, 1 when outside (0, 1]) into
// 4096 bins over the colour range, which it settles in geometry slots 14 and 15 (a flat
// grid's range is widened by 0.01), and builds the equalisation table. `bin_width` is
// the range over 4095. status 0 or the library's negative code.
void compute_display_histogram(const std::string& grid, GridHeader& h, float fraction,
                               std::span<int32_t> counts, std::span<int32_t> table,
                               float& bin_width, int32_t& status);

}  // namespace orvex::display

// The values of one display-grid cell: means and counts of its used repeat readings by
// slot, the CSEM first-window and per-window means, and the grid-wide count maxima.
#pragma once

#include <cstdint>

namespace orvex::display {

// Averages the cell (plot point p, level l); an empty or out-of-range cell is left alone.
void update_averages(const int32_t& p, const int32_t& l);

}  // namespace orvex::display

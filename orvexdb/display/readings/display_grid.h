// The display grid built from the loaded display readings: the reading range and the
// averaged values of every cell, the value ranges and the four navigation orders.
#pragma once

namespace orvex::display {

// Rebuilds the grid from display_readings and makes the first non-empty cell (smallest
// level, then plot point) the current point. Does nothing without levels or plot points.
// Reports its own failures.
void generate_display_data();

// Recomputes value_ranges from the cells' slots 0..12 and, for a CSEM display, the CSEM
// and per-window ranges (windows 1..12; later windows have no range).
void update_data_ranges();

}  // namespace orvex::display

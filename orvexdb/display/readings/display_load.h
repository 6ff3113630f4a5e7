// Loading the display readings of the current selection from the working copy, and the
// clearing of the window's graphics that precedes every load.
#pragma once

#include "display/display_refresh.h"
#include "util/runtime/mx_window.h"

#include <string>

namespace orvex::display {

// Writes an edited working copy back, selects the display readings from [CurReading]
// with the selection's condition, assigns each to its cell, sizes the grid tables, sets
// the panels' axis extents, generates the grid and refreshes through `redraw`. Reports
// failures itself.
void load_display_data(const DisplayRedraw& redraw = program_display_redraw());

// Starts making the blank records of a display of `readings` readings on a thread of
// their own, where the display holds none yet, while the node's working copy is made: a
// fresh display of 100,000 readings makes 100 MB of records, whose first touch of new
// memory costs the window's thread a tenth of a second. The next load takes them where
// it shows that many readings; drop_prepared_display_records lets them go.
void prepare_display_records(int32_t readings);
void drop_prepared_display_records();

// Reads the decays of display readings first to last (a cell's repeats) that the load left
// in the working copy, before they are drawn or edited. A decay that cannot be read stays
// empty (noted in the debug log).
void read_cell_decays(int32_t first, int32_t last);

// What the user is told when `window` runs past the windows of the shown node's readings,
// which end at `last_window_end` (ms).
std::string shown_node_reach_note(float last_window_end, const util::MxWindow& window);

// Sets the pseudosection axis extents from the two axes and the loaded survey type.
void set_pseudosection_extents();

// Clears the station grid, the site map, every panel and the five graphs, and the
// up-to-date flags of the site map and the decay graph.
void clear_graphics_display();

}  // namespace orvex::display

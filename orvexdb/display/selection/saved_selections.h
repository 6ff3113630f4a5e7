// The display selection kept by value across a fresh display of a node: the view,
// coordinates, array type, current point, sense, lines, dipole, window set and file.
#pragma once

namespace orvex::display {

// Copies the selection into saved_display_selection; the point only when there is one.
void save_current_display_selections();

// Selects the saved values on the refilled lists (recording only), loads the display
// once when the lists are not being filled, then puts the current point at the saved
// plot point and level.
void restore_current_display_selections();

// The same on a display that holds a load of the lists' choices as they stand (the node
// just shown): the display is loaded again only when the restore chooses otherwise.
void restore_selections_over_loaded_display();

// Puts the current point at the saved plot point and level (a non-empty cell near it,
// the first reading's cell, or (0, 0) without readings).
void restore_saved_point();

}  // namespace orvex::display

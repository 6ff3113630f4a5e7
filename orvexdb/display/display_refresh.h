// Bringing the main window's display up to date: the central redraw, the redraw of the
// pseudosection panels and what follows the current point, the rebuild after an edit
// of the current cell, the reset after an import or bulk change, and the data-mask box.
#pragma once

#include <cstdint>
#include <functional>

namespace orvex::display {

// The redraw a window's handler or a display command runs once it has changed what is
// shown, and the reading editor's two views that the redraw draws. Passed to them so that
// tests watch it; the program's, program_display_redraw(), holds the display's own
// refresh_database_display, display_repeat_graph and display_repeat_data_list.
struct DisplayRedraw {
  std::function<void(bool update_grid)> refresh_database_display;
  std::function<void()> display_repeat_graph;
  std::function<void()> display_repeat_data_list;
};
DisplayRedraw program_display_redraw();

// Redraws the repeat list, the active panel's colour range, the chosen view and every
// panel. Returns at once while the program updates the display; does nothing else while
// the database is closed or a node is being shown. Reports its own failures. The decay
// graph and the repeat data list are those of `views` (whose own refresh_database_display
// is not called: this is that redraw).
void refresh_database_display(bool update_grid,
                              const DisplayRedraw& views = program_display_redraw());

// Redraws every panel for the current point, then (when every panel drew) the repeat
// means, the decay graph of `views` in the decay view and the line-statistics crossplot.
// status is the first non-zero panel status, else 0.
void refresh_display_pseudosection(bool update_grid, int32_t& status,
                                   const DisplayRedraw& views = program_display_redraw());

// Averages the current cell again and rebuilds the grid, keeping the current point and
// the repeat shown, then redraws through `views` (its refresh_database_display).
void update_display(const DisplayRedraw& views = program_display_redraw());

// Recomputes plot points, reloads the survey tree and node counts and shows the first
// node that holds data. status comes from the tree load and the node display.
void reset_database_display(int32_t& status);

// The click of "Apply data mask to display": regenerates the grid and redraws.
void apply_mask_clicked();

// What find_node_with_data does when the tree's rows cannot be read: throw, or give -1
// without a message (the open and the node commands, which then show nothing).
enum class NodeSearchFailure { Throws, GivesMinusOne };

// The lowest tree node (from 1) whose row holds data, or -1.
int32_t find_node_with_data(NodeSearchFailure failure = NodeSearchFailure::Throws);

}  // namespace orvex::display

// What the import, output and deletion commands of the main window's menus call around
// their dialogs. The window's dialogs are the window's slots (installed by the window; a
// command that finds one empty throws it as not installed). The display steps after a
// bulk change are an ImportMenuServices each command is given, the program's own by
// default; tests pass recording ones.
#pragma once

#include <cstdint>
#include <functional>

namespace orvex::mainwin {

struct ImportMenuWindow {
  // The IP import window and the output window, modal.
  std::function<void()> show_import_window;
  std::function<void()> show_output_window;
  // "Select elevation grid", modal.
  std::function<void()> show_select_grid;
};

ImportMenuWindow& import_menu_window();
void reset_import_menu_window();

struct ImportMenuServices {
  // The apparent resistivities of every node's readings from local (0) or map (1)
  // electrode coordinates.
  std::function<void(int16_t action)> recalculate_whole_tree;
  std::function<int32_t()> update_plot_points;
  std::function<void(int32_t& status)> reset_database_display;
  std::function<void(bool update_grid)> refresh_database_display;
  // The display's readings loaded again from the database.
  std::function<void()> load_display_data;
  // Shows the node (not deferred); the survey tree highlights it.
  std::function<void(int32_t node)> show_node;
};

// The processing's and the display's own routines.
ImportMenuServices program_import_menu_services();

// Electrode positions changed: the site map builds its data again and the coordinates
// list is chosen afresh.
void mark_positions_changed();
// Highlights the shown node in the survey tree.
void highlight_shown_node();

}  // namespace orvex::mainwin

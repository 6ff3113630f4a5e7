// What the import, output and deletion commands of the main window's menus call around
// their dialogs: the window's dialogs and the display steps after a bulk change. The
// window installs the dialogs; an empty entry runs the program's own routine (or, for a
// dialog, shows nothing). Tests record the calls.
#pragma once

#include <cstdint>
#include <functional>

namespace orvex::mainwin {

struct ImportMenuServices {
  // The IP import window and the output window, modal.
  std::function<void()> show_import_window;
  std::function<void()> show_output_window;
  // "Select elevation grid", modal.
  std::function<void()> show_select_grid;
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

ImportMenuServices& import_menu_services();
void reset_import_menu_services();

// The calls, through the installed entry or the program's own routine.
void recalculate_whole_tree(int16_t action);
int32_t update_all_plot_points();
void reset_main_display();
void refresh_main_display(bool update_grid);
void show_node_again(int32_t node);
void load_main_display_data();
// Electrode positions changed: the site map builds its data again and the coordinates
// list is chosen afresh.
void mark_positions_changed();
// Highlights the shown node in the survey tree.
void highlight_shown_node();

}  // namespace orvex::mainwin

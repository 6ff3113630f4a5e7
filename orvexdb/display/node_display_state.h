// Program-wide state of showing a node and loading its display data, beside the display
// state proper: the window's display controls, the survey tree the window shows, the
// lists' derived values and the services of other areas that the load calls. Reached
// through node_display_state(); reset_node_display_state() starts afresh.
#pragma once

#include "display/display_controls.h"
#include "processing/node_tree.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvex::display {

struct NodeDisplayServices {
  // Redraws the window's display (update_grid: the panels rebuild their gridded images).
  std::function<void(bool update_grid)> refresh_database_display;
  // Puts the selections saved before a node change back on the lists.
  std::function<void()> restore_current_display_selections;
  // Builds the display grid from the loaded readings.
  std::function<void()> generate_display_data;
  // Merges the repeat TEM readings of the node into averaged rows.
  std::function<void(int32_t mode, int32_t node_id)> update_em_averages;
};

struct NodeDisplayState {
  DisplayControls controls;
  // The survey tree of the window (installed by the window).
  const processing::NodeTree* tree = nullptr;
  NodeDisplayServices services;

  // The dipole lengths of Combo_Rx_dipole's entries 1..rx_dipole_count (entry 0 unused).
  int32_t rx_dipole_count = 0;
  std::vector<double> rx_dipole_values{0.0};
  // File entries of Combo_file_list after "All Files".
  int32_t file_list_count = 0;
  // Per plot point 1..P, filled by the EM inversion misfit display.
  std::vector<float> inversion_misfit{0.0f};
  std::vector<std::array<float, 6>> inversion_station_values{{}};

  int32_t pending_decay_edits = 0;
  int32_t decay_drag_state = -1;
  int32_t tem_max_samples = 0;
  int32_t tem_window_set_id = 0;
  // The set whose windows current_window_centres holds; 0 none.
  int32_t current_window_set_id = 0;
  // A display load is running (it yields to window messages).
  bool load_running = false;
  // Handle of the last entry added to the file list.
  int32_t last_added_node = 0;
};

NodeDisplayState& node_display_state();
void reset_node_display_state();

inline DisplayControls& display_controls() { return node_display_state().controls; }

}  // namespace orvex::display

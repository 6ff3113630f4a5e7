// Program-wide state of showing a node and loading its display data, beside the display
// state proper: the window's display controls, the survey tree the window shows, the
// lists' derived values and the services of other areas that the load calls. Reached
// through node_display_state(); reset_node_display_state() starts afresh.
#pragma once

#include "base/background_work.h"
#include "db/readings/reading_record.h"
#include "display/display_controls.h"
#include "processing/nodes/node_tree.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::processing {
class PlanCanvas;
class ScaleBar;
}  // namespace orvex::processing

namespace orvex::display {

class DistinctColumnValues;

struct NodeDisplayServices {
  // The TEM averaging of the import area, which the program installs at start-up: the
  // display load, a TEM cell's merge, the node recomputation and the open fail without it.
  // Merges the repeat TEM readings of the node into averaged rows.
  std::function<void(int32_t mode, int32_t node_id)> update_em_averages;
  // Merges again the TEM readings of the node's lines at plot points first..last of
  // the display axis into merged rows, filling em_plot_point_values.
  std::function<void(int32_t mode, int32_t node_id, const std::string& rx_line,
                     const std::string& tx_line, int32_t first, int32_t last)>
      average_em_data;
  // Draws the stored EM inversion results of the line and loads the current station's.
  std::function<void()> display_EMlayer_inversion_RMS;

  // The line statistics window of the forms, which the main window installs.
  std::function<void()> generate_crossplot;
  std::function<void()> select_crossplot_point;
  std::function<void()> show_line_stats;
  // Steps of the display reset that belong to the window: the plot points of all
  // readings, the survey tree and its highlight.
  std::function<void()> update_plot_points;
  // The window's survey tree fills these two while it stands and empties them when it
  // goes: empty, there is no tree to load or highlight, and callers skip them.
  std::function<void(int32_t& status)> load_survey_tree;
  std::function<void(int32_t node_index)> highlight_node;
};

struct NodeDisplayState {
  DisplayControls controls;
  // The survey tree of the window (installed by the window).
  const processing::NodeTree* tree = nullptr;
  // The site-map picture and its scale bar (installed by the window).
  processing::PlanCanvas* site_map_picture = nullptr;
  processing::ScaleBar* site_map_scale = nullptr;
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
  // The status text the last load wrote of the Mx window running past its readings'
  // windows; empty when it wrote none.
  std::string mx_reach_note;
  // Per display reading 1..n: its decay was edited and not yet saved.
  std::vector<bool> decay_edit_pending{false};
  // The site-map coordinate mode the electrode boxes were last laid out for.
  int32_t repeat_layout_mode = 0;
  int32_t decay_drag_state = -1;
  int32_t tem_max_samples = 0;
  int32_t tem_window_set_id = 0;
  // The set whose windows current_window_centres holds; 0 none.
  int32_t current_window_set_id = 0;
  // A display load is running (it yields to window messages).
  bool load_running = false;
  // A load reads its rows in parts in parallel, each of at least this many rows.
  int32_t rows_per_load_part = 10000;
  // The parts the last load read its rows in; 0 where it walked them in display order.
  int32_t load_parts = 0;
  // Blank display records made beside the node's working copy for the load that follows
  // it (prepare_display_records); the load takes them where it shows as many readings.
  kestrine::base::Background<std::vector<db::ReadingValues>> prepared_records;
  // By display reading: 1 where the load left its decay in the working copy, to be read
  // when its cell is shown (read_cell_decays).
  std::vector<char> unread_decays;
  // Handle of the last entry added to the file list.
  int32_t last_added_node = 0;
  // While a ListValuesPass lives, the selection lists read the working copy through one
  // pass over it, made when first asked for.
  int32_t list_pass_depth = 0;
  std::shared_ptr<DistinctColumnValues> list_pass;
  // The working copy the pass was read from.
  std::uint64_t list_pass_copy = 0;
};

// Each call counts in display_revision(), which the main window follows.
NodeDisplayState& node_display_state();
void reset_node_display_state();

inline DisplayControls& display_controls() { return node_display_state().controls; }

}  // namespace orvex::display

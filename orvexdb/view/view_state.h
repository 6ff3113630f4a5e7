// The view model: what is on display, kept for every layer that reads it (the site map
// and the level points in processing, the imports, the windows above them): the display
// selection, the display readings, the two axes, the display grid with its tables and the
// colouring of the displayed quantity, the current point and repeat, the saved selection
// and the node on display, with the few window flags the layers below the windows set or
// read. One instance lives from start-up to exit, reached through view_state();
// reset_view_state() gives the start-up values. The panels and the windows' own flags
// stay with the display (display/display_state.h).
//
// Tables indexed from 1 in the window's terms keep an unused entry 0, so index k of the
// window is element k here. The site map's own flags (its lists built, its picture drawn)
// live with its data in processing/site_map/site_map_data.h.
#pragma once

#include "db/readings/reading_record.h"
#include "view/cell_tables.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::view {

// The display selection kept by value across a fresh display of a node.
struct SavedDisplaySelection {
  int32_t saved_view = 0;
  int32_t saved_coordinates = 0;
  int32_t saved_survey_type = -1;
  double saved_plot_point = 0;
  double saved_level = 0;
  int32_t saved_reading_sense = -999;
  std::array<std::string, 2> saved_tx_lines;
  std::array<std::string, 2> saved_rx_lines;
  double saved_rx_dipole = 0;
  int32_t saved_time_windows = 0;
  std::string saved_file_name;
};

struct ViewState {
  // ---- display selection ----
  int32_t display_survey_type = -1;  // SurveyType code; -1 none
  int32_t display_data_type = 1;     // DataType code
  int32_t selected_frequency_index = 0;
  double selected_frequency = 0;
  std::array<std::string, 2> selected_tx_lines;  // Tx line, Tx2 line; empty means all
  std::array<std::string, 2> selected_rx_lines;  // Rx line, Rx2 line
  std::array<int32_t, 2> selected_tx_line_indices{-1, -1};
  std::array<int32_t, 2> selected_rx_line_indices{-1, -1};
  // ReadingSense value, TEM gain, or component code (1 Ex, 2 Ey, 3 Ez, 4 ETotal, 0
  // other); -999 for "All".
  int32_t selected_reading_sense = -999;
  int32_t selected_rx_dipole_index = -1;  // 0 "All Dipoles"
  double selected_rx_dipole = 0;
  int32_t display_component = -1;
  std::string display_component_text;
  int32_t selected_time_windows_index = -1;
  int32_t selected_time_windows = 0;  // window-set ID, 0 all
  int32_t selected_file_index = -1;
  std::string selected_file_name;
  int32_t selected_file_id = -1;    // -1 all
  int32_t display_coordinates = 0;  // 0 "Local Grid", 1 "Map coordinates"
  int32_t display_view = 0;         // 0 plan, 1 decay graph, 2 data list
  int32_t cr_plot_mode = 0;
  int32_t diagonal_highlight_mode = 0;  // 0 Same Tx, 1 Same Rx, 2 Same Tx/Rx, 3 None
  int32_t hide_plot_points = 0;
  std::string display_where_clause;

  // ---- display readings (entry 0 unused) ----
  std::vector<db::ReadingValues> display_readings{db::ReadingValues{}};
  int32_t display_reading_count = 0;
  int32_t loaded_survey_type = 0;
  int32_t loaded_data_type = 0;
  int32_t current_window_count = 0;
  std::vector<float> current_window_centres{0.0f};
  std::vector<float> current_window_widths{0.0f};
  int32_t max_window_count = 0;

  // ---- axes (entry 0 unused) ----
  std::vector<double> display_plot_points{0.0};
  std::vector<double> display_levels{0.0};
  int32_t plot_point_count = 0;
  int32_t level_count = 0;
  double pseudosection_x_min = 0, pseudosection_x_max = 0;
  double pseudosection_y_min = 0, pseudosection_y_max = 0;
  double pseudosection_x_scale = 0, pseudosection_y_scale = 0;

  // ---- display grid ----
  // Per reading: [1] plot-point index, [2] level index, -1 when off the axis.
  std::vector<std::array<int32_t, 3>> reading_cell{{0, 0, 0}};
  Table3<int32_t> cell_reading_range;    // level, plot point, 1 first / 2 last (-1 empty)
  Table3<float> cell_values;             // level, plot point, slot 0..36
  std::vector<int32_t> csem_cell_count;  // level * (P + 1) + plot point
  Table3<float> csem_cell_values;        // level, plot point, slot 0..4
  Table3<int32_t> window_cell_counts;    // level, plot point, window 0..W
  Table3<float> window_cell_values;
  // Grid-wide maxima of the count slots 13, 14, 16, 19, 21, 22, 23 and 24 (in that order,
  // see count_maximum_slots), raised by the cell and level averages.
  std::array<int32_t, 8> cell_count_maxima{};
  // Per plot point 1..P by column 0..m: the averaged TEM reading's standard error at 0
  // and its values on the merge windows from 1 (the EM averaging fills it).
  std::vector<std::vector<double>> em_plot_point_values;
  CellOrder point_order, level_order, difference_order, sum_order;
  std::array<ValueRange, 13> value_ranges{};
  std::array<ValueRange, 5> csem_value_ranges{};
  std::array<ValueRange, 13> window_value_ranges{};

  // ---- current point and repeat ----
  int32_t current_plot_point = -1;
  int32_t current_level = -1;
  int32_t repeat_count = 0;
  std::vector<std::array<int32_t, 4>> repeat_list{{0, 0, 0, 0}};
  int32_t current_repeat = 0;

  SavedDisplaySelection saved_display_selection;
  // The survey-tree index of the node on display; -1 shows the next node asked for
  // again, even the same one.
  int32_t current_node = -1;

  // ---- colouring of the displayed quantity (the site map's level values use it too) ----
  int32_t display_colour_section = 0;
  int32_t display_colour_index = 0;
  float display_range_min = 0;
  float display_range_max = 0;

  // ---- window flags the layers below the windows read or set ----
  // The size of the plotted dots, the plan's and the site map's.
  float dot_size = 10;
  // Cleared by whatever changes the readings the decay graph shows.
  bool decay_graph_valid = false;
  bool decay_graph_skip_details = false;
  bool em_inversion_config_open = false;
  // While set, the change, click and scroll handlers of the windows' controls return at
  // once: code is setting a control's value itself (see ControlEventGuardScope).
  bool control_event_guard = false;
};

ViewState& view_state();
void reset_view_state();

}  // namespace orvex::view

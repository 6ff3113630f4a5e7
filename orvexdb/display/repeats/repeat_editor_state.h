// Program-wide state of the reading editor's repeat displays: the graphs they draw in,
// the repeat grid, the strip of repeat check boxes with its scroll bar, the graph check
// boxes, the table the repeat graph registers and the working tables of its average.
// Reached through repeat_editor_state(); reset_repeat_editor_state() starts afresh.
#pragma once

#include "display/graph_api.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvex::display {

// One cell of the repeat grid: its text and text colour (RGB value).
struct GridCell {
  std::string text;
  int32_t colour = 0;
};

// The repeat grid Grid_station_values: cells[row][column], widths in twips.
struct RepeatGrid {
  int32_t width_twips = 3000;
  int32_t rows = 0, columns = 0;
  std::vector<int32_t> column_widths;
  std::vector<std::vector<GridCell>> cells;
  int32_t fore_colour = 0;
  // The current cell (Row, Col), the selection's far column (ColSel) and TopRow.
  int32_t Row = 0, Col = 0, ColSel = 0, TopRow = 0;
};

// One column of the strip under the repeat graph: Check_repeat_data, _res, _IP and
// _mask of one index. Check states: 0 unchecked, 1 checked, 2 greyed.
struct StripColumn {
  bool visible = false;
  std::string caption;
  int32_t colour = 0;
  int32_t data = 0, res = 0, ip = 0, mask = 0;
};

struct ScrollBarState {
  bool visible = true;
  bool enabled = true;
  int32_t max = 0;
  int32_t value = 0;
};

struct RepeatEditorState {
  // The graphs of the window (installed by it; a missing graph is skipped).
  GraphApi* Grapher32_data = nullptr;
  GraphApi* Grapher_res = nullptr;
  GraphApi* Grapher_mx = nullptr;
  GraphApi* Grapher_electrodes = nullptr;

  RepeatGrid Grid_station_values;
  // Called once the repeat grid was refilled (the window shows it). Empty while no
  // window shows the grid (the window empties it when it goes): the grid is then only
  // kept here.
  std::function<void()> repeat_grid_filled;
  // Called once a redraw or the current repeat's details wrote the strip, the current
  // repeat's use boxes or the decay-edit buttons (the window shows them). Empty while no
  // window has the editor's controls: the values are then only kept here.
  std::function<void()> repeat_controls_shown;
  std::array<StripColumn, 6> strip;
  ScrollBarState HScroll_repeat;
  ScrollBarState VScroll_repeat;

  // The graph's check boxes, read at each redraw.
  bool Check_repeats = true;
  bool Check_average = false;
  bool Check_inverted = false;
  bool Check_hide_merge = false;

  // The largest x and y of the repeats last drawn in Grapher32_data (-1E32 before any);
  // the plot limits fall back on them. The smallest (1E32 before any) keep the plot limits
  // from cutting off what lies below or before a preset range.
  float decay_data_x_max = -1e32f;
  float decay_data_y_max = -1e32f;
  float decay_data_x_min = 1e32f;
  float decay_data_y_min = 1e32f;

  // The table registered with Grapher32_data, its shape and its series colours (1..S).
  GraphTable repeat_plot_data;
  int32_t repeat_plot_series_count = 0;
  int32_t repeat_plot_point_count = 0;
  std::vector<int32_t> repeat_series_colours{0};

  // The average: the distinct window sets of the shown frequency-domain repeats
  // (ascending), the sums per window (count, value, second value) and one repeat's
  // decay on the average's windows.
  std::vector<int32_t> window_set_id_list;
  std::vector<std::array<float, 3>> repeat_average_sums;
  std::vector<float> average_window_values;

  // The TEM merge band (centre time, band start, band end; no band while the centre is
  // not above 0), the averaged TEM channels [channel 0..][plot point 0..] and the
  // ascending distinct gains above 0 of the node's TEM readings.
  std::array<double, 3> tem_merge_band{};
  std::vector<std::vector<double>> tem_channel_averages;
  std::vector<float> display_gains;
};

RepeatEditorState& repeat_editor_state();
// Keeps the installed graphs; empties everything else.
void reset_repeat_editor_state();

}  // namespace orvex::display

// The line-statistics window without its widgets: the crossplot of two quantities of the
// displayed readings (collected, built into series, drawn on the graph), the highlight
// of the current display point, the pick that moves it, the readout, the display-only
// mask buttons and the stored choices. The form forwards its events here and hosts the
// graph behind GraphApi.
#pragma once

#include "display/statistics/crossplot_state.h"
#include "display/display_refresh.h"
#include "display/graph_api.h"
#include "db/readings/reading_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvex::display {

// The values of the window's controls that the behaviour reads and writes.
struct LineStatisticsControls {
  std::vector<std::string> x_axis_items, y_axis_items, dipole_items;
  int32_t x_axis_index = -1, y_axis_index = -1, range_index = -1, style_index = -1;
  int32_t dipole_list_index = -1;
  std::string spread_text = "0.25";
  std::string mask_depth_text, mask_sd_text;
  // Panels 2, 3 and 4 of the status bar.
  std::array<std::string, 3> readout;
};

class LineStatistics {
 public:
  // A picked point redraws the main window through `redraw`: the display's own unless a
  // test watches it.
  explicit LineStatistics(GraphApi& graph, DisplayRedraw redraw = program_display_redraw())
      : graph_(graph), redraw_(std::move(redraw)) {}

  LineStatisticsControls& controls() { return controls_; }

  // Load: the dipole, the lists, the stored choices (once per run) and the first plot.
  void load();
  // Unload: the window is closed and the choices stored.
  void unload();

  void generate_crossplot();
  void select_crossplot_point();
  void update_plot();

  // Control events.
  void x_axis_clicked(int32_t index);
  void y_axis_clicked(int32_t index);
  void range_clicked(int32_t index);
  void style_clicked(int32_t index);
  void dipole_clicked(int32_t index);
  void spread_changed(const std::string& text);
  void hide_masked_clicked(bool ticked);
  // n: 0 mask deeper than the depth box, 1 mask above the SD box, 2 clear.
  void mask_button(int32_t n);
  // Graph events.
  void mouse_moved(int32_t in_view, double xp, double yp);
  void point_selected(int32_t data_point);

 private:
  GraphApi& graph_;
  DisplayRedraw redraw_;
  LineStatisticsControls controls_;
};

// The value of one quantity of a reading (single precision), or nothing when the value
// cannot be formed (a current of 0 for "Res").
std::optional<float> crossplot_value(const db::ReadingValues& r, int32_t quantity);

// The stored choices as the setting holds them: " 3; 0; 1; 1".
std::string crossplot_setting_text(const CrossplotState& s);

}  // namespace orvex::display

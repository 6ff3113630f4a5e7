// The line-statistics window without its widgets: the crossplot of two quantities of the
// displayed readings (collected, built into series, drawn on the graph), the highlight
// of the current display point, the pick that moves it, the readout, the display-only
// mask buttons and the stored choices. The form forwards its events here and hosts the
// graph behind CrossplotGraph.
#pragma once

#include "display/crossplot_state.h"
#include "db/reading_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvex::display {

// The graph control as the crossplot drives it.
class CrossplotGraph {
 public:
  virtual ~CrossplotGraph() = default;
  virtual void ClearAll() = 0;
  // columns[c][r]: column c, row r; row 0 holds the headers (1 an x column, 0 a y series).
  virtual void RegisterData(const std::vector<std::vector<double>>& columns) = 0;
  // colours[s][r]: series s (from 1), row r (from 1).
  virtual void RegisterMarkerColour(const std::vector<std::vector<int32_t>>& colours) = 0;
  virtual void setChartType(int32_t type) = 0;
  virtual void setXAxis(double minimum, double maximum, double tick) = 0;
  virtual void setYAxis(double minimum, double maximum) = 0;
  virtual void setYTickInterval(double tick) = 0;
  virtual void setDisplayAxes(bool on) = 0;
  virtual void SetSeriesOptions(int32_t group, int32_t series, int32_t colour, int32_t marker,
                                bool selectable) = 0;
  virtual void DisplayChart() = 0;
  virtual void SelectPoint(int32_t group, int32_t series, int32_t point) = 0;
};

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
  explicit LineStatistics(CrossplotGraph& graph) : graph_(graph) {}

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
  CrossplotGraph& graph_;
  LineStatisticsControls controls_;
};

// The value of one quantity of a reading (single precision), or nothing when the value
// cannot be formed (a current of 0 for "Res").
std::optional<float> crossplot_value(const db::ReadingRecord& r, int32_t quantity);

// The stored choices as the setting holds them: " 3; 0; 1; 1".
std::string crossplot_setting_text(const CrossplotState& s);

}  // namespace orvex::display

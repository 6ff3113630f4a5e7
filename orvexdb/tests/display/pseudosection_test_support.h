// Shared set-up of the pseudosection panel tests: a display grid laid out cell by cell,
// one reading a cell, and a graph that records what the panel asks of it.
#pragma once

#include "../support/display_test_support.h"
#include "../support/temp_folder_override.h"

#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/graph_api.h"
#include "display/pseudosection/pseudosection_panel.h"
#include "view/view_state.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::display::testing {

class RecordingProfileGraph : public GraphApi {
 public:
  void ClearAll() override { calls.push_back("ClearAll"); }
  void RefreshGraph(int32_t action) override { calls.push_back("RefreshGraph " + num(action)); }
  void RegisterData(const GraphTable& d) override {
    calls.push_back("RegisterData");
    data = d;
  }
  void RegisterMarker(const GraphCodes& m) override {
    calls.push_back("RegisterMarker");
    markers = m;
  }
  void RegisterMarkerColour(const GraphCodes& c) override {
    calls.push_back("RegisterMarkerColour");
    colours = c;
  }
  void SetSeriesOptions(int32_t group, int32_t series, int32_t colour, const std::string& legend,
                        int32_t marker, int32_t selectable, int32_t) override {
    calls.push_back("SetSeriesOptions " + num(group) + " " + num(series) + " " + num(colour) +
                    " '" + legend + "' " + num(marker) + " " + num(selectable));
  }
  void DisplayChart() override { calls.push_back("DisplayChart"); }
  void DrawLine(double x1, double y1, double x2, double y2, int32_t colour,
                int32_t width) override {
    calls.push_back("DrawLine " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2) + " " +
                    num(colour) + " " + num(width));
  }
  void DrawRectangle(double, double, double, double, int32_t, int32_t, int32_t) override {
    calls.push_back("DrawRectangle");
  }
  void DrawGraphics() override { calls.push_back("DrawGraphics"); }
  void set_data_null(double v) override { DataNull = v; }
  void set_axis(GraphAxis a, double v) override {
    switch (a) {
      case GraphAxis::XMin:
        XAxisMin = v;
        break;
      case GraphAxis::XMax:
        XAxisMax = v;
        break;
      case GraphAxis::YMin:
        y_min = v;
        break;
      case GraphAxis::YMax:
        y_max = v;
        break;
      case GraphAxis::XTick:
        XTickInterval = v;
        break;
      case GraphAxis::YTick:
        YTickInterval = v;
        break;
      case GraphAxis::XCutoff:
        break;
      case GraphAxis::YCutoff:
        YAxisCutoff = v;
        break;
    }
  }
  double axis(GraphAxis a) const override {
    switch (a) {
      case GraphAxis::XMin:
        return XAxisMin;
      case GraphAxis::XMax:
        return XAxisMax;
      case GraphAxis::YMin:
        return y_min;
      case GraphAxis::YMax:
        return y_max;
      case GraphAxis::XTick:
        return XTickInterval;
      case GraphAxis::YTick:
        return YTickInterval;
      case GraphAxis::YCutoff:
        return YAxisCutoff;
      case GraphAxis::XCutoff:
        return 0;
    }
    return 0;
  }
  void set_axis_types(int32_t, int32_t y_type) override { YAxisType = y_type; }
  void set_chart_type(int32_t t) override { ChartType = t; }
  void set_plot_points(bool on) override { PlotPoints = on; }
  void set_display_axes(bool on) override { DisplayAxes = on; }
  void set_enabled(bool on) override { Enabled = on; }
  void select_point(int32_t, int32_t, int32_t) override {}
  int32_t width_twips() const override { return 2900; }
  int32_t height_twips() const override { return 860; }

  int32_t count(const std::string& prefix) const {
    int32_t n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  template <typename T>
  static std::string num(T v) {
    std::ostringstream o;
    o << v;
    return o.str();
  }

  std::vector<std::string> calls;
  GraphTable data;
  GraphCodes markers, colours;
  double DataNull = -999, XAxisMin = -99999, XAxisMax = -99999, y_min = -99999, y_max = -99999;
  double XTickInterval = 0, YTickInterval = 0, YAxisCutoff = 0;
  int32_t YAxisType = 0, ChartType = 0;
  bool PlotPoints = true, DisplayAxes = false, Enabled = false;
};

// One occupied cell of the grid: plot point i, level j, its value in the colour slot,
// and the electrodes and mask of its reading.
struct TestCell {
  int32_t i = 1, j = 1;
  float value = 0;
  double c1 = 0, c2 = 0, p1 = 0, p2 = 0;
  int32_t mask = 0;
};

class PanelTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    temp_.emplace(path("temp"));
    panel_.set_graphs(&profile_, &diagonal_);
    panel_.picture.set_size(400, 200);
  }
  void TearDown() override {
    panel_.Terminate();
    temp_.reset();
    DisplayTest::TearDown();
  }

  static DisplayState& s() { return display_state(); }
  static view::ViewState& v() { return view::view_state(); }

  // Lays out the axes and the cells (values in `slot`), one reading a cell in the order
  // given, with extents that leave half a step around the points and levels.
  void layout(std::vector<double> points, std::vector<double> levels,
              const std::vector<TestCell>& cells, int32_t slot = 1) {
    view::ViewState& st = v();
    st.plot_point_count = static_cast<int32_t>(points.size());
    st.level_count = static_cast<int32_t>(levels.size());
    st.display_plot_points = {0.0};
    st.display_plot_points.insert(st.display_plot_points.end(), points.begin(), points.end());
    st.display_levels = {0.0};
    st.display_levels.insert(st.display_levels.end(), levels.begin(), levels.end());
    st.cell_reading_range.resize(st.level_count, st.plot_point_count, 2, -1);
    st.cell_values.resize(st.level_count, st.plot_point_count, 36, -9999.0f);
    st.csem_cell_values.resize(st.level_count, st.plot_point_count, 4, -9999.0f);
    st.display_readings.assign(1, db::ReadingValues{});
    for (const TestCell& c : cells) {
      db::ReadingValues r;
      r.C1 = c.c1, r.C2 = c.c2, r.P1 = c.p1, r.P2 = c.p2;
      r.DataMask = c.mask;
      st.display_readings.push_back(r);
      const auto index = static_cast<int32_t>(st.display_readings.size()) - 1;
      st.cell_reading_range(c.j, c.i, 1) = index;
      st.cell_reading_range(c.j, c.i, 2) = index;
      st.cell_values(c.j, c.i, slot) = c.value;
    }
    st.display_reading_count = static_cast<int32_t>(cells.size());
    st.pseudosection_x_min = points.front() - 10;
    st.pseudosection_x_max = points.back() + 10;
    st.pseudosection_y_min = levels.front() - 10;
    st.pseudosection_y_max = levels.back() + 10;
  }

  PseudosectionPanel panel_;
  RecordingProfileGraph profile_, diagonal_;

 private:
  std::optional<orvex::testing::TempFolderOverride> temp_;
};

}  // namespace orvex::display::testing

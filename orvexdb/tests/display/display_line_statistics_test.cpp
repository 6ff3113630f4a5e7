// The line-statistics crossplot over a small display: which readings are plotted and
// which widen the ranges, the series handed to the graph, the highlight, the pick, the
// readout, the display-only masks and the choices stored between runs.
#include "../support/repeat_editor_test_support.h"
#include "../support/settings_test_support.h"

#include "display/statistics/crossplot_state.h"
#include "display/display_state.h"
#include "display/statistics/line_statistics.h"
#include "display/node/node_display_state.h"
#include "processing/processing_state.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include "settings/settings_choice.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orvex::display {
namespace {

using testing::RecordingGraph;

struct Reading {
  double plot_point;
  int32_t level;  // index into the levels, from 1
  double rho, mx;
  float rx_dipole = 25;
  int32_t mask = 0;
  bool in_use = true;
};

class LineStatisticsTest : public util::testing::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    reset_display_state();
    view::reset_view_state();
    reset_node_display_state();
    reset_crossplot_state();
    util::reset_program_preferences();
    view::ViewState& d = view::view_state();
    d.display_plot_points = {0, 0, 25, 50, 75};
    d.plot_point_count = 4;
    d.display_levels = {0, 12.5, 25, 37.5};
    d.level_count = 3;
    NodeDisplayState& n = node_display_state();
    n.rx_dipole_values = {0, 25, 50};
    n.rx_dipole_count = 2;
  }
  void TearDown() override {
    reset_crossplot_state();
    reset_node_display_state();
    reset_display_state();
    view::reset_view_state();
    SettingsTest::TearDown();
  }

  void show(const std::vector<Reading>& readings) {
    view::ViewState& d = view::view_state();
    d.display_readings.assign(1, db::ReadingValues{});
    d.reading_cell.assign(1, {0, 0, 0});
    for (const Reading& r : readings) {
      db::ReadingValues rec;
      rec.UseReading = rec.UseRes = rec.UseIP = r.in_use ? -1 : 0;
      rec.PlotPoint = r.plot_point;
      rec.ApparentResistivity = r.rho;
      rec.Mx = r.mx;
      rec.RxDipole = r.rx_dipole;
      rec.DataMask = r.mask;
      rec.SD = r.mx / 10;
      rec.PrimaryVoltage = 100;
      rec.TransmitterCurrent = 2;
      int32_t point = 0;
      for (int32_t k = 1; k <= d.plot_point_count; ++k)
        if (d.display_plot_points[static_cast<size_t>(k)] == r.plot_point) point = k;
      d.display_readings.push_back(rec);
      d.reading_cell.push_back({0, point, r.level});
    }
    d.display_reading_count = static_cast<int32_t>(readings.size());
  }
  void choose(int32_t left, int32_t right, int32_t range, int32_t style) {
    CrossplotState& c = crossplot_state();
    c.left_quantity = left;
    c.right_quantity = right;
    c.range_mode = range;
    c.display_style = style;
  }
  std::vector<int32_t> plotted() const {
    const CrossplotState& c = crossplot_state();
    return {c.reading_index.begin() + 1, c.reading_index.begin() + 1 + c.point_count};
  }
  void store_choices(const std::string& text) {
    int32_t status = 0;
    ASSERT_EQ(kestrine::settings::SaveSetting(
                  kestrine::settings::settings_choice().settings_use_vba, "Vantorel\\Orvexbase",
                  "LineStats", "Parameters", text, status),
              0);
  }
  std::string stored_choices() const {
    return kestrine::settings::GetSetting(kestrine::settings::settings_choice().settings_use_vba,
                                          "Vantorel\\Orvexbase", "LineStats", "Parameters",
                                          "<no value>");
  }

  // The axis limits and tick the crossplot set: x or y.
  std::vector<double> x_axis() const {
    return {graph.axis(GraphAxis::XMin), graph.axis(GraphAxis::XMax), graph.axis(GraphAxis::XTick)};
  }
  std::vector<double> y_axis() const {
    return {graph.axis(GraphAxis::YMin), graph.axis(GraphAxis::YMax)};
  }
  int clears() const {
    return static_cast<int>(std::count(graph.calls.begin(), graph.calls.end(), "ClearAll"));
  }

  RecordingGraph graph;
  std::vector<bool> refreshes;
  LineStatistics window{
      graph, DisplayRedraw{[this](bool grid) { refreshes.push_back(grid); }, [] {}, [] {}}};
};

TEST_F(LineStatisticsTest, UnusedMissingAndMaskedReadingsAndTheRanges) {
  show({
      {25, 1, 100, 10},
      {50, 2, 400, 40},
      {50, 3, 900, 90, 25, 1},           // masked: hidden, but widens the value ranges
      {75, 3, 50, 5, 25, 2},             // another mask state is shown
      {75, 3, 5000, 500, 25, 0, false},  // out of use: never plotted, never a range
      {25, 2, -9999, 7},                 // missing value
  });
  choose(kQuantityRho, kQuantityMx, kRangePlotpoint, kStylePoints);
  crossplot_state().hide_masked = 1;
  window.generate_crossplot();
  EXPECT_EQ(plotted(), (std::vector<int32_t>{1, 2, 4}));
  const CrossplotState& c = crossplot_state();
  EXPECT_EQ(c.left_min, 50);
  EXPECT_EQ(c.left_max, 900);
  EXPECT_EQ(c.right_min, 5);
  EXPECT_EQ(c.right_max, 90);
  // The x axis runs from 0 to the deepest level shown, in ticks of the dipole size.
  EXPECT_EQ(x_axis(), (std::vector<double>{0, 37.5, 100}));
  EXPECT_TRUE(display_state().crossplot_current);

  // Without hiding the masked reading is plotted.
  crossplot_state().hide_masked = 0;
  window.update_plot();
  EXPECT_EQ(plotted(), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(LineStatisticsTest, SeriesColoursAndAxesByStyle) {
  show({{25, 1, 100, 10}, {50, 2, 300, 30}});
  struct Case {
    const char* name;
    int32_t left, right, style;
    std::vector<double> headers;
    std::vector<double> row1;
    size_t series;
  };
  // Points with two quantities: the right values are scaled into the left range
  // (ratio (300 - 100) / (30 - 10) = 10).
  const Case cases[] = {
      {"scatter", kQuantityRho, kQuantityMx, kStyleScatter, {1, 0}, {100, 10}, 1},
      {"points, one quantity", kQuantityRho, kQuantityRho, kStylePoints, {1, 0}, {12.5, 100}, 1},
      {"points, two quantities",
       kQuantityRho,
       kQuantityMx,
       kStylePoints,
       {1, 0, 1, 0},
       {12.5, 100, 12.5, 100},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graph.options.clear();
    choose(c.left, c.right, kRangePlotpoint, c.style);
    window.update_plot();
    ASSERT_EQ(graph.data.columns(), static_cast<int32_t>(c.headers.size()));
    for (int32_t col = 0; col < graph.data.columns(); ++col) {
      EXPECT_EQ(graph.data.at(col, 0), c.headers[static_cast<size_t>(col)]) << col;
      EXPECT_DOUBLE_EQ(graph.data.at(col, 1), c.row1[static_cast<size_t>(col)]) << col;
    }
    ASSERT_EQ(graph.colours.series(), static_cast<int32_t>(c.series));
    EXPECT_EQ(graph.colours.at(1, 1), 0xFF0000);  // blue
    ASSERT_EQ(graph.options.size(), c.series);
    EXPECT_EQ(graph.options[0].colour, 0xFF0000);
    EXPECT_EQ(graph.options[0].marker, 2);
    EXPECT_EQ(graph.options[0].selectable, -1);
    if (c.series == 2) {
      EXPECT_EQ(graph.colours.at(2, 2), 0x0000FF);  // red
      EXPECT_EQ(graph.options[1].group, 2);
      EXPECT_EQ(graph.options[1].colour, 0x0000FF);
      EXPECT_EQ(graph.options[1].marker, 4);
      EXPECT_FLOAT_EQ(crossplot_state().axis_ratio, 10);
    } else {
      EXPECT_FLOAT_EQ(crossplot_state().axis_ratio, 1);
    }
  }
  // Scatter: rounded axes of at most eight steps, axes shown.
  choose(kQuantityRho, kQuantityMx, kRangePlotpoint, kStyleScatter);
  window.update_plot();
  EXPECT_EQ(graph.chart_type, 0);
  const std::vector<double> x = x_axis();
  EXPECT_LE(x[0], 100);
  EXPECT_GE(x[1], 300);
  EXPECT_LE((x[1] - x[0]) / x[2], 8.0 + 1e-9);
  EXPECT_TRUE(graph.display_axes);
  // Points in the line mode: a line chart whose x ticks are the dipole size.
  choose(kQuantityRho, kQuantityMx, kRangeLine, kStylePoints);
  window.update_plot();
  EXPECT_EQ(graph.chart_type, 1);
  EXPECT_EQ(x_axis()[2], crossplot_state().dipole_size);
}

TEST_F(LineStatisticsTest, EachAxisCarriesItsOwnQuantitysRange) {
  // Rho 100 to 300, Mx 20 to 30: the Mx values are laid over the Rho range (20 on 100,
  // 30 on 300), and the right axis runs through the Mx values.
  show({{25, 1, 100, 20}, {50, 2, 300, 30}, {75, 1, 200, 22}});
  choose(kQuantityRho, kQuantityMx, kRangePlotpoint, kStylePoints);
  window.update_plot();
  ASSERT_EQ(graph.data.columns(), 4);
  EXPECT_EQ(y_axis(), (std::vector<double>{100, 300}));
  const std::vector<double> mx_heights = {100, 300, 140};
  for (int32_t k = 1; k <= 3; ++k)
    EXPECT_NEAR(graph.data.at(3, k), mx_heights[static_cast<size_t>(k - 1)], 1e-4) << k;
  EXPECT_EQ(graph.right_axis[0], 20);
  EXPECT_NEAR(graph.right_axis[1], 30, 1e-4);
  EXPECT_GT(graph.right_axis[2], 0);
  EXPECT_LE((30 - 20) / graph.right_axis[2], 8 + 1e-9);
  EXPECT_GT(graph.axis(GraphAxis::YTick), 1) << "left ticks of the Rho range, not every ohm-m";
  // The readout gives each axis' value at the pointer's height.
  window.mouse_moved(0, 50, 300);
  EXPECT_EQ(window.controls().readout, (std::array<std::string, 3>{"50.000", "300.000", "30.000"}));
  window.mouse_moved(0, 50, 140);
  EXPECT_EQ(window.controls().readout[2], "22.000");

  // One quantity, or the scatter style, has one quantity on the y axis: both sides alike.
  for (const auto& [right, style] :
       {std::pair{kQuantityRho, kStylePoints}, std::pair{kQuantityMx, kStyleScatter}}) {
    graph.right_axis = {0, 1, 1};
    choose(kQuantityRho, right, kRangePlotpoint, style);
    window.update_plot();
    EXPECT_GE(graph.right_axis[0], graph.right_axis[1]) << "style " << style;
  }
}

TEST_F(LineStatisticsTest, ASingleScatterPointStaysInView) {
  show({{25, 1, 100, 10}});
  choose(kQuantityRho, kQuantityMx, kRangePlotpoint, kStyleScatter);
  window.generate_crossplot();
  EXPECT_LT(x_axis()[0], 100);
  EXPECT_GT(x_axis()[1], 100);
  EXPECT_LT(y_axis()[0], 10);
  EXPECT_GT(y_axis()[1], 10);
}

TEST_F(LineStatisticsTest, LineSpreadAndDipoleFilters) {
  show({
      {25, 1, 100, 10, 25.05f},
      {50, 1, 200, 20, 25},  // 25 m from the current point: beyond 0.25 x 25
      {25, 2, 300, 30, 25.2f},
      {25, 3, 400, 40, 50},
  });
  view::ViewState& d = view::view_state();
  d.current_plot_point = 2;  // plot point 25
  d.current_level = 1;
  CrossplotState& c = crossplot_state();
  choose(kQuantityRho, kQuantityMx, kRangeLine, kStylePoints);
  c.dipole_index = 1;
  c.dipole_size = 25;
  window.generate_crossplot();
  // 25.05 is within 0.1 of the size, 25.2 and 50 are not.
  EXPECT_EQ(plotted(), (std::vector<int32_t>{1}));
  // The x axis still spans the deepest level of every valid reading.
  EXPECT_EQ(x_axis()[1], 37.5);
  // "All Dipoles" applies no dipole filter.
  c.dipole_index = 0;
  window.update_plot();
  EXPECT_EQ(plotted(), (std::vector<int32_t>{1, 3, 4}));
  // After the display data are regenerated the current point is unknown: no spread
  // filter is applied rather than reading outside the plot points.
  d.current_plot_point = -1;
  d.current_level = -1;
  window.update_plot();
  EXPECT_EQ(plotted(), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(LineStatisticsTest, TheLastReadingOfTheCurrentPointIsHighlightedAndPicksMoveThePoint) {
  show({{25, 1, 100, 10}, {25, 1, 110, 11}, {50, 2, 200, 20}});
  DisplayState& d = display_state();
  view::ViewState& v = view::view_state();
  v.current_plot_point = 2;  // plot point 25
  v.current_level = 1;
  choose(kQuantityRho, kQuantityMx, kRangePlotpoint, kStylePoints);
  window.generate_crossplot();
  EXPECT_EQ(graph.selected, (std::vector<std::vector<int32_t>>{{1, 1, 2}}));
  EXPECT_TRUE(d.crossplot_point_current);

  // A pick on the current point changes nothing.
  window.point_selected(1);
  EXPECT_TRUE(refreshes.empty());
  // A pick elsewhere moves the main window's point and redraws it without a new grid.
  processing::processing_state().site_map.site_map_drawn = -1;
  v.decay_graph_valid = true;
  const int cleared = clears();
  window.point_selected(3);
  EXPECT_EQ(v.current_plot_point, 3);
  EXPECT_EQ(v.current_level, 2);
  EXPECT_EQ(processing::processing_state().site_map.site_map_drawn, 0);
  EXPECT_FALSE(v.decay_graph_valid);
  EXPECT_EQ(refreshes, std::vector<bool>{false});
  EXPECT_EQ(clears(), cleared);

  // The main window's refresh then asks for the new point's highlight.
  d.crossplot_point_current = false;
  window.select_crossplot_point();
  EXPECT_EQ(graph.selected.back(), (std::vector<int32_t>{1, 1, 3}));
  EXPECT_TRUE(d.crossplot_point_current);
  v.current_plot_point = 4;
  window.select_crossplot_point();
  EXPECT_FALSE(d.crossplot_point_current);
}

TEST_F(LineStatisticsTest, QuantityValues) {
  db::ReadingValues r;
  r.PrimaryVoltage = 20;
  r.TransmitterCurrent = 4;
  r.ApparentResistivityModel = 100;
  r.GeometricFactor = 3;
  r.ContactResistance = 1.5;
  EXPECT_FLOAT_EQ(*crossplot_value(r, kQuantityRes), 5);
  // The stored factor, on both axes; the reading itself is not changed.
  EXPECT_FLOAT_EQ(*crossplot_value(r, kQuantityResMod), 300);
  EXPECT_EQ(r.GeometricFactor, 3);
  EXPECT_FLOAT_EQ(*crossplot_value(r, kQuantityCRx), 1.5f);
  EXPECT_FLOAT_EQ(*crossplot_value(r, kQuantityVp), 20);
  util::program_preferences().DisplayLogRes = 1;
  EXPECT_FLOAT_EQ(*crossplot_value(r, kQuantityVp), std::log(20.0f));
  r.PrimaryVoltage = -3;
  EXPECT_FLOAT_EQ(*crossplot_value(r, kQuantityVp), -3);
  // A missing voltage gives no resistance; a current of 0 cannot give one.
  r.PrimaryVoltage = -9999;
  EXPECT_FLOAT_EQ(*crossplot_value(r, kQuantityRes), -9999);
  r.PrimaryVoltage = 20;
  r.TransmitterCurrent = 0;
  EXPECT_FALSE(crossplot_value(r, kQuantityRes).has_value());
}

TEST_F(LineStatisticsTest, AFailedDrawingIsShownAndLeavesTheFlags) {
  show({{25, 1, 100, 10}});
  view::view_state().display_readings[1].TransmitterCurrent = 0;
  choose(kQuantityRes, kQuantityMx, kRangePlotpoint, kStylePoints);
  window.generate_crossplot();
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while displaying the crossplot: ", 0), 0u);
  EXPECT_FALSE(display_state().crossplot_current);
  // Nothing is drawn while the main window shows a node.
  prompt_->clear();
  display_state().node_display_busy = true;
  window.generate_crossplot();
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(LineStatisticsTest, ReadoutInValuesOfBothAxes) {
  show({{25, 1, 100, 10}, {50, 2, 300, 30}});
  choose(kQuantityVp, kQuantityMx, kRangePlotpoint, kStylePoints);
  util::program_preferences().DisplayLogRes = 1;
  crossplot_state().point_count = 2;
  crossplot_state().axis_ratio = 2;
  window.mouse_moved(0, 12.5, 1.0);
  EXPECT_EQ(window.controls().readout, (std::array<std::string, 3>{"12.500", "2.718", "0.500"}));
  window.mouse_moved(1, 12.5, 1.0);
  EXPECT_EQ(window.controls().readout, (std::array<std::string, 3>{"", "", ""}));
}

TEST_F(LineStatisticsTest, MaskButtonsChangeOnlyTheDisplayedReadings) {
  show({{25, 1, 100, 10}, {50, 2, 200, 20}, {50, 3, 300, 30}, {75, 3, 400, 40, 50}});
  CrossplotState& c = crossplot_state();
  choose(kQuantityRho, kQuantityMx, kRangePlotpoint, kStylePoints);
  c.dipole_index = 1;
  c.dipole_size = 25;
  window.generate_crossplot();
  ASSERT_EQ(plotted(), (std::vector<int32_t>{1, 2, 3}));
  auto masks = [] {
    std::vector<int32_t> m;
    for (int32_t i = 1; i <= view::view_state().display_reading_count; ++i)
      m.push_back(view::view_state().display_readings[static_cast<size_t>(i)].DataMask);
    return m;
  };
  window.controls().mask_depth_text = " 20 ";
  window.mask_button(0);
  EXPECT_EQ(masks(), (std::vector<int32_t>{0, 1, 1, 0}));  // the unplotted reading is left
  window.controls().mask_sd_text = "0.5";
  window.mask_button(1);
  EXPECT_EQ(masks(), (std::vector<int32_t>{1, 1, 1, 0}));
  view::view_state().display_readings[4].DataMask = 3;
  window.mask_button(2);
  EXPECT_EQ(masks(), (std::vector<int32_t>{0, 0, 0, 3}));
  for (const char* bad : {"x", "0", "-2"}) {
    prompt_->clear();
    window.controls().mask_sd_text = bad;
    window.mask_button(1);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The specified value is not valid"})
        << bad;
  }
  prompt_->clear();
  window.controls().mask_depth_text = "";
  window.mask_button(0);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(LineStatisticsTest, StoredChoicesApplyOnceARunAndAreSavedAtUnload) {
  show({{25, 1, 100, 10}});
  store_choices(" 3; 0; 1; 1");
  window.load();
  const CrossplotState& c = crossplot_state();
  EXPECT_EQ(window.controls().x_axis_items[static_cast<size_t>(c.left_quantity)], "TxI");
  EXPECT_EQ(window.controls().y_axis_items[static_cast<size_t>(c.right_quantity)], "Rho");
  EXPECT_EQ(c.range_mode, kRangeLine);
  EXPECT_EQ(c.display_style, kStyleScatter);
  EXPECT_EQ(window.controls().dipole_items,
            (std::vector<std::string>{"All Dipoles", "25.0", "50.0"}));
  EXPECT_TRUE(display_state().line_stats_open);
  window.x_axis_clicked(kQuantitySD);
  window.unload();
  EXPECT_FALSE(display_state().line_stats_open);
  EXPECT_EQ(stored_choices(), "4; 0; 1; 1");
  // A later opening in the same run keeps the run's choices.
  store_choices(" 2; 2; 0; 0");
  window.load();
  EXPECT_EQ(crossplot_state().left_quantity, kQuantitySD);
  // Numbers outside the lists are not taken as they stand.
  reset_crossplot_state();
  store_choices("42; 0; 0; 0");
  window.load();
  EXPECT_EQ(crossplot_state().left_quantity, kQuantityRho);
  EXPECT_EQ(crossplot_setting_text(crossplot_state()), " 0; 0; 0; 0");
}

}  // namespace
}  // namespace orvex::display

// The decay preview of the EM import dialog: the graph calls in order with their values,
// the plot table, the x cut-off from the first window and a failure shown in a box.
#include "../support/util_test_support.h"

#include "base/number_format.h"
#include "display/graph_api.h"
#include "import/tem/tem_import_state.h"
#include "mainwin/em_import/tem_decay_graph.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::mainwin {
namespace {

using display::GraphAxis;

std::string decay_call(const char* name, double v) {
  return std::string(name) + " " + kestrine::base::general_text(v, 6);
}

// Logs every call with its value, in order.
class DecayPreviewGraph final : public display::GraphApi {
 public:
  std::vector<std::string> calls;
  display::GraphTable data;
  display::GraphCodes markers;
  bool fail_on_register = false;

  void ClearAll() override { calls.push_back("ClearAll"); }
  void RegisterData(const display::GraphTable& t) override {
    if (fail_on_register) throw std::runtime_error("graph refused");
    calls.push_back("RegisterData");
    data = t;
  }
  void RegisterMarker(const display::GraphCodes& m) override {
    calls.push_back("RegisterMarker");
    markers = m;
  }
  void RegisterMarkerColour(const display::GraphCodes&) override { calls.push_back("Colour"); }
  void SetSeriesOptions(int32_t, int32_t, int32_t, const std::string&, int32_t, int32_t,
                        int32_t) override {
    calls.push_back("SetSeriesOptions");
  }
  void DrawLine(double, double, double, double, int32_t, int32_t) override {}
  void DrawRectangle(double, double, double, double, int32_t, int32_t, int32_t) override {}
  void DisplayChart() override { calls.push_back("DisplayChart"); }
  void set_axis(GraphAxis a, double v) override {
    static const std::map<GraphAxis, const char*> names = {
        {GraphAxis::XMin, "XAxisMin"},       {GraphAxis::XMax, "XAxisMax"},
        {GraphAxis::YMin, "YAxisMin"},       {GraphAxis::YMax, "YAxisMax"},
        {GraphAxis::XTick, "XTickInterval"}, {GraphAxis::YTick, "YTickInterval"},
        {GraphAxis::XCutoff, "XAxisCutoff"}, {GraphAxis::YCutoff, "YAxisCutoff"}};
    calls.push_back(decay_call(names.at(a), v));
  }
  double axis(GraphAxis) const override { return 0; }
  void set_chart_type(int32_t t) override { calls.push_back(decay_call("ChartType", t)); }
  void set_data_null(double v) override { calls.push_back(decay_call("DataNull", v)); }
  void set_title(const std::string& t) override { calls.push_back("Title '" + t + "'"); }
  void set_axis_types(int32_t x, int32_t y) override {
    calls.push_back(decay_call("XAxisType", x));
    calls.push_back(decay_call("YAxisType", y));
  }
  void set_enabled(bool) override {}
  void set_display_axes(bool) override {}
  void set_plot_points(bool on) override { calls.push_back(decay_call("PlotPoints", on)); }
  void RefreshGraph(int32_t a) override { calls.push_back(decay_call("RefreshGraph", a)); }
  void DrawGraphics() override {}
  void select_point(int32_t, int32_t, int32_t) override {}
  int32_t width_twips() const override { return 1000; }
  int32_t height_twips() const override { return 1000; }
};

class TemDecayPreviewTest : public util::testing::UtilTest {
 protected:
  // Two readings over the windows (ms); reading 2 holds `values`.
  static void decay_windows(const std::vector<float>& centres, const std::vector<double>& values) {
    import::TemImportState& s = import::tem_import_state();
    const auto n = static_cast<int32_t>(centres.size());
    s.tem_channel_count = n;
    s.tem_reading_count = 2;
    s.em_plot_point_values.resize(2, n);
    for (int32_t i = 1; i <= n; ++i) {
      s.tem_window_centres[static_cast<size_t>(i - 1)] = centres[static_cast<size_t>(i - 1)];
      s.tem_window_widths[static_cast<size_t>(i - 1)] = 0.01f;
      s.em_plot_point_values.set(1, i, 99);
      s.em_plot_point_values.set(2, i, values[static_cast<size_t>(i - 1)]);
    }
  }
};

TEST_F(TemDecayPreviewTest, SetsTheGraphInOrderWithThePlotTable) {
  decay_windows({0.05f, 0.1f, 2.5f}, {12.5, -1e32, -3});
  DecayPreviewGraph g;
  draw_tem_decay(2, 0, 3, 0.5f, g);
  const std::vector<std::string> expected = {
      "ClearAll",        "Title ''",      "DataNull -1e+30", "XAxisType 1",     "YAxisType 1",
      "YAxisCutoff 0.5", "RegisterData",  "RegisterMarker",  "YTickInterval 1", "YAxisMin 0",
      "YAxisMax 0",      "XAxisCutoff 1", "XAxisMin 1",      "XAxisMax 2500",   "XTickInterval 1",
      "PlotPoints 1",    "RefreshGraph 0"};
  EXPECT_EQ(g.calls, expected);
  ASSERT_EQ(g.data.columns(), 2);
  ASSERT_EQ(g.data.rows(), 4);
  EXPECT_EQ(g.data.at(0, 0), 1);
  EXPECT_NEAR(g.data.at(0, 1), 50, 1e-3);
  EXPECT_NEAR(g.data.at(0, 2), 100, 1e-3);
  EXPECT_EQ(g.data.at(1, 1), 12.5);
  EXPECT_EQ(g.data.at(1, 2), -1e32);  // missing stays the graph's missing value
  EXPECT_EQ(g.data.at(1, 3), -3);     // negative values are values
  ASSERT_EQ(g.markers.series(), 1);
  ASSERT_EQ(g.markers.points(), 3);
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(g.markers.at(1, i), 2);
}

TEST_F(TemDecayPreviewTest, XCutoffFollowsTheFirstWindow) {
  struct Case {
    std::vector<float> centres;
    std::string cutoff, minimum, maximum;
  } cases[] = {
      {{0.05f, 0.2f}, "XAxisCutoff 1", "XAxisMin 1", "XAxisMax 200"},
      {{0.001f, 0.2f}, "XAxisCutoff 1", "XAxisMin 1", "XAxisMax 200"},
      {{0.0005f, 0.2f}, "XAxisCutoff 0.1", "XAxisMin 0.1", "XAxisMax 200"},
      {{0.00002f, 0.2f}, "XAxisCutoff 0.01", "XAxisMin 0.01", "XAxisMax 200"},
      {{0, 0, 0}, "XAxisCutoff 1", "XAxisMin 1", "XAxisMax 0"},
  };
  for (const Case& c : cases) {
    decay_windows(c.centres, std::vector<double>(c.centres.size(), -1e32));
    DecayPreviewGraph g;
    draw_tem_decay(2, 0, static_cast<int32_t>(c.centres.size()), 1, g);
    SCOPED_TRACE(c.cutoff);
    ASSERT_EQ(g.calls.size(), 17u);
    EXPECT_EQ(g.calls[11], c.cutoff);
    EXPECT_EQ(g.calls[12], c.minimum);
    EXPECT_EQ(g.calls[13], c.maximum);
    for (int32_t i = 1; i < g.data.rows(); ++i) EXPECT_EQ(g.data.at(1, i), -1e32);
  }
}

TEST_F(TemDecayPreviewTest, AFailureIsShownAndTheGraphStaysAsFarAsItGot) {
  decay_windows({0.1f}, {1});
  DecayPreviewGraph g;
  g.fail_on_register = true;
  draw_tem_decay(2, 0, 1, 1, g);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{
                                  "An error occurred while generating the graph: graph refused"});
  EXPECT_EQ(g.calls.back(), "YAxisCutoff 1");
  EXPECT_EQ(g.calls.size(), 6u);
}

TEST_F(TemDecayPreviewTest, AReadingOutsideTheDecayTableIsReported) {
  decay_windows({0.1f}, {1});
  DecayPreviewGraph g;
  draw_tem_decay(7, 0, 1, 1, g);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while generating the graph: ", 0), 0u);
  EXPECT_EQ(g.calls, std::vector<std::string>{"ClearAll"});
}

}  // namespace
}  // namespace orvex::mainwin

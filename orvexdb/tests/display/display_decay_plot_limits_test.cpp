// The decay graph's limits from the preferences by kind of data, the tick intervals they
// settle, and the option boxes beside the graph.
#include "../support/repeat_editor_test_support.h"

#include "display/decay/decay_plot_limits.h"
#include "display/decay/decay_graph.h"

namespace orvex::display::testing {
namespace {

using A = GraphAxis;

class DecayPlotLimitsTest : public RepeatEditorTest {
 protected:
  // A drawn time-domain decay: windows at 100, 200 and 300 ms, values up to 5.
  void drawn(int32_t survey_type = 1, int32_t data_type = 1) {
    cell({decay({5, 4, 3})}, survey_type, data_type);
    display_repeat_graph();
    ASSERT_TRUE(v().decay_graph_valid);
    data_.calls.clear();
  }
  std::array<double, 4> axes() {
    return {data_.axis(A::XMin), data_.axis(A::XMax), data_.axis(A::YMin), data_.axis(A::YMax)};
  }
};

TEST_F(DecayPlotLimitsTest, TheGraphDrawnKeepsItsLargestXAndY) {
  drawn();
  EXPECT_EQ(e().decay_data_x_max, 300);
  EXPECT_EQ(e().decay_data_y_max, 5);
}

TEST_F(DecayPlotLimitsTest, NothingChangesBeforeTheGraphIsDrawn) {
  data_.set_axis(A::XMax, 77);
  v().decay_graph_valid = false;
  set_decay_plot_limits(data_);
  EXPECT_EQ(data_.axis(A::XMax), 77);
  EXPECT_TRUE(data_.calls.empty());
}

TEST_F(DecayPlotLimitsTest, AxesByKindOfData) {
  struct Case {
    const char* what;
    int32_t survey_type, data_type, automatic;
    std::pair<float, float> time, value, em_time, em_value, phase;
    std::array<double, 4> axes;
  } cases[] = {
      {"time domain, preference ranges",
       1,
       1,
       1,
       {0, 2000},
       {0, 200},
       {1, 2},
       {1, 2},
       {1, 2},
       {0, 2000, 0, 200}},
      {"time domain, a reversed time range falls back on the data",
       1,
       1,
       1,
       {500, 500},
       {0, 200},
       {1, 2},
       {1, 2},
       {1, 2},
       {0, 300, 0, 200}},
      {"without automatic scaling y runs to the data",
       1,
       1,
       0,
       {0, 2000},
       {0, 200},
       {1, 2},
       {1, 2},
       {1, 2},
       {0, 2000, 0, 5}},
      {"an unusable value range runs to the data",
       1,
       1,
       1,
       {0, 2000},
       {9, 3},
       {1, 2},
       {1, 2},
       {1, 2},
       {0, 2000, 0, 5}},
      {"TEM uses its own ranges",
       4,
       1,
       1,
       {0, 2000},
       {0, 200},
       {0.1f, 50},
       {1, 1000},
       {1, 2},
       {0.1f, 50, 1, 1000}},
      {"frequency domain: x always to the data, y the phase range",
       1,
       2,
       1,
       {0, 2000},
       {0, 200},
       {1, 2},
       {1, 2},
       {-100, 100},
       {0, 300, -100, 100}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    prefs().auto_scale_repeat_graph = k.automatic;
    std::tie(prefs().ip_graph_min_time, prefs().ip_graph_max_time) = k.time;
    std::tie(prefs().ip_graph_min_value, prefs().ip_graph_max_value) = k.value;
    std::tie(prefs().em_graph_min_time, prefs().em_graph_max_time) = k.em_time;
    std::tie(prefs().em_graph_min_value, prefs().em_graph_max_value) = k.em_value;
    std::tie(prefs().cr_graph_min_phase, prefs().cr_graph_max_phase) = k.phase;
    v().loaded_survey_type = k.survey_type;
    v().loaded_data_type = k.data_type;
    v().decay_graph_valid = true;
    e().decay_data_x_max = 300;
    e().decay_data_y_max = 5;
    data_.calls.clear();
    set_decay_plot_limits(data_);
    const std::array<double, 4> got = axes();
    for (size_t i = 0; i < 4; ++i)
      EXPECT_FLOAT_EQ(static_cast<float>(got[i]), static_cast<float>(k.axes[i])) << i;
    EXPECT_EQ(data_.calls, std::vector<std::string>{"DisplayChart"});
  }
}

// A decay reaching beyond the preferences' ranges, or below 0, stays inside the plot: as
// the graph draws it and after the limits are put on it again (the "Set limits" button,
// the program defaults, Recalculate). Where the data fit, the ranges stay as they are.
TEST_F(DecayPlotLimitsTest, NoPartOfADecayRunsOutOfThePlot) {
  std::vector<float> long_decay;  // 25 windows, 100 to 2500 ms
  for (int32_t i = 25; i >= 1; --i) long_decay.push_back(static_cast<float>(i));
  struct Case {
    const char* what;
    int32_t automatic;
    std::pair<float, float> time, value;
    std::vector<float> values;
  } cases[] = {
      {"windows beyond the time range", 0, {0, 2000}, {0, 200}, long_decay},
      {"windows before the time range starts", 0, {250, 2000}, {0, 200}, {5, 4, 3}},
      {"negative chargeabilities, axis to the data", 0, {0, 2000}, {0, 200}, {5, -3, -8}},
      {"negative chargeabilities, the stored range", 1, {0, 2000}, {0, 200}, {5, -3, -8}},
      {"values above the stored range", 1, {0, 2000}, {0, 200}, {250, 100, 50}},
  };
  const auto inside = [this](const char* when) {
    SCOPED_TRACE(when);
    const std::array<double, 4> a = axes();
    const std::vector<double> xs = data_.xs(1), ys = data_.ys(1);
    for (size_t i = 0; i < ys.size(); ++i) {
      if (!(ys[i] > -9990)) continue;
      EXPECT_GE(xs[i], a[0]) << i;
      EXPECT_LE(xs[i], a[1]) << i;
      EXPECT_GE(ys[i], a[2]) << i;
      EXPECT_LE(ys[i], a[3]) << i;
    }
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    prefs().auto_scale_repeat_graph = k.automatic;
    std::tie(prefs().ip_graph_min_time, prefs().ip_graph_max_time) = k.time;
    std::tie(prefs().ip_graph_min_value, prefs().ip_graph_max_value) = k.value;
    cell({decay(k.values)});
    display_repeat_graph();
    ASSERT_TRUE(data_.called("DisplayChart"));
    inside("drawn");
    set_decay_plot_limits(data_);
    inside("limits set");
  }

  // The automatic axis leaves a margin below values under 0 as it does above the largest.
  prefs().auto_scale_repeat_graph = 0;
  cell({decay({12, -3, -8})});
  display_repeat_graph();
  EXPECT_FLOAT_EQ(static_cast<float>(data_.axis(A::YMin)), -9);
  EXPECT_FLOAT_EQ(static_cast<float>(data_.axis(A::YMax)), 13);

  // Data inside the ranges keep them; a logarithmic value axis keeps its low end above 0.
  prefs().auto_scale_repeat_graph = 1;
  prefs().ip_graph_min_time = 0;
  prefs().ip_graph_min_value = 0.1f;
  prefs().ip_graph_log_y = 1;
  cell({decay({5, -3, 2})});
  display_repeat_graph();
  EXPECT_FLOAT_EQ(static_cast<float>(data_.axis(A::YMin)), 0.1f);
  EXPECT_EQ(data_.axis(A::XMin), 0);
  EXPECT_EQ(data_.axis(A::XMax), 2000);
  EXPECT_EQ(data_.axis(A::YMax), 200);
  set_decay_plot_limits(data_);
  EXPECT_FLOAT_EQ(static_cast<float>(data_.axis(A::YMin)), 0.1f);
  EXPECT_EQ(data_.axis(A::YMax), 200);
}

TEST_F(DecayPlotLimitsTest, CrowdedOrMissingTickIntervalsBecomeATenth) {
  struct Case {
    double tick, settled;
  } cases[] = {{1, 200}, {2, 2}, {0, 200}, {500, 500}};
  prefs().auto_scale_repeat_graph = 1;
  prefs().ip_graph_min_value = 0;
  prefs().ip_graph_max_value = 2000;
  v().loaded_survey_type = v().loaded_data_type = 1;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tick);
    v().decay_graph_valid = true;
    data_.set_axis(A::XTick, k.tick);
    data_.set_axis(A::YTick, k.tick);
    set_decay_plot_limits(data_);
    EXPECT_EQ(data_.axis(A::XTick), k.settled);
    EXPECT_EQ(data_.axis(A::YTick), k.settled);
  }
}

TEST_F(DecayPlotLimitsTest, OptionBoxesStoreTheirPreferenceAndRedraw) {
  struct Case {
    DecayOptionBox box;
    std::function<int32_t()> value;
  } cases[] = {
      {DecayOptionBox::Check_show_all, [this] { return prefs().show_skipped_readings; }},
      {DecayOptionBox::Check_auto_scale, [this] { return prefs().auto_scale_repeat_graph; }},
      {DecayOptionBox::Check_average, [this] { return prefs().display_average; }},
      {DecayOptionBox::Check_display_raw_data, [this] { return prefs().display_raw_decay; }},
      {DecayOptionBox::Check_display_markers, [this] { return prefs().display_decay_markers; }},
      {DecayOptionBox::Check_hide_merge, [this] { return e().Check_hide_merge ? 1 : 0; }},
      {DecayOptionBox::Check_inverted, [this] { return e().Check_inverted ? 1 : 0; }},
      {DecayOptionBox::Check_repeats, [this] { return e().Check_repeats ? 1 : 0; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.box));
    for (bool checked : {true, false}) {
      drawn();
      decay_option_clicked(k.box, checked);
      EXPECT_EQ(k.value(), checked ? 1 : 0);
      EXPECT_TRUE(data_.called("ClearAll")) << "drawn again";
    }
  }
  e().Check_repeats = true;
}

TEST_F(DecayPlotLimitsTest, ABoxSetByTheProgramNeitherStoresNorRedraws) {
  drawn();
  s().display_updating = true;
  decay_option_clicked(DecayOptionBox::Check_display_markers, true);
  decay_option_clicked(DecayOptionBox::Check_auto_scale, true);
  s().display_updating = false;
  EXPECT_EQ(prefs().display_decay_markers, 0);
  EXPECT_EQ(prefs().auto_scale_repeat_graph, 0);
  EXPECT_TRUE(v().decay_graph_valid);
  EXPECT_TRUE(data_.calls.empty());
}

}  // namespace
}  // namespace orvex::display::testing

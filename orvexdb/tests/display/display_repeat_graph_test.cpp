// The repeat graph of the current cell: guards, caption, strip, the registered table of
// every data and plot kind, and the lines drawn over it.
#include "../support/repeat_editor_test_support.h"

#include "db/readings/survey_types.h"
#include "display/decay/decay_graph.h"
#include "display/display_refresh.h"
#include "display/repeats/repeat_series.h"
#include "processing/display_reset.h"
#include "processing/decay/em_coupling.h"
#include "util/series_colours.h"

#include <algorithm>
#include <cmath>

namespace orvex::display::testing {
namespace {

constexpr int32_t kBlue = 255 * 65536;

class RepeatGraphTest : public RepeatEditorTest {
 protected:
  void draw() {
    v().decay_graph_valid = false;
    display_repeat_graph();
  }
};

TEST_F(RepeatGraphTest, GuardsAndCaption) {
  cell({decay({5, 4, 3}), decay({6, 5, 4}), decay({1, 1, 1}), decay({2, 2, 2})});
  c().repeat.Label_graph = "before";
  v().decay_graph_valid = true;
  display_repeat_graph();
  EXPECT_EQ(c().repeat.Label_graph, "before");
  EXPECT_TRUE(data_.calls.empty());
  EXPECT_TRUE(res_.calls.empty());

  v().decay_graph_valid = false;
  v().current_plot_point = 2;
  display_repeat_graph();
  EXPECT_EQ(c().repeat.Label_graph, "before");
  EXPECT_FALSE(v().decay_graph_valid);

  v().current_plot_point = 1;
  display_repeat_graph();
  EXPECT_EQ(c().repeat.Label_graph, " Line : 100N Plot Point : 250.0 N : 3.0 Num repeats: 4");
  EXPECT_TRUE(v().decay_graph_valid);
  EXPECT_FALSE(s().display_updating);
  // The table is registered while the program marks its own changes.
  EXPECT_TRUE(data_.updating_at_register);
  EXPECT_TRUE(data_.enabled);

  cell({decay({5, 4, 3})}, 4);
  draw();
  EXPECT_EQ(c().repeat.Label_graph, " Tx Line : 50E Rx Line : 100N Station : 250.0 Num repeats: 1");
}

TEST_F(RepeatGraphTest, SuppressedGraphKeepsItsDrawing) {
  std::vector<db::ReadingValues> rs;
  for (int32_t k = 0; k < 7; ++k) rs.push_back(decay({5, 4, 3}));
  rs[1].DataMask = 2;
  cell(rs);
  v().decay_graph_skip_details = true;
  draw();
  EXPECT_EQ(c().repeat.Label_graph, " Line : 100N Plot Point : 250.0 N : 3.0 Num repeats: 7");
  EXPECT_FALSE(data_.called("ClearAll"));
  EXPECT_FALSE(data_.called("RegisterData"));
  EXPECT_EQ(e().strip[1].mask, 2);
  EXPECT_EQ(e().strip[1].colour, util::series_colour(2));
  EXPECT_TRUE(e().HScroll_repeat.visible);
  EXPECT_EQ(e().HScroll_repeat.max, 1);

  v().decay_graph_skip_details = false;
  rs.resize(6);
  cell(rs);
  draw();
  EXPECT_FALSE(e().HScroll_repeat.visible);
  EXPECT_TRUE(e().strip[5].visible);
  cell({decay({1, 2})});
  draw();
  EXPECT_FALSE(e().strip[1].visible);
  EXPECT_EQ(e().strip[1].caption, "2");
}

TEST_F(RepeatGraphTest, RegisteredTableOfTimeDomainDecays) {
  struct Case {
    const char* what;
    int32_t first_channel, last_channel;
    std::vector<std::vector<float>> decays;
    std::vector<std::vector<double>> x, y;
  } cases[] = {
      {"channel range 3..6 of 10 windows",
       3,
       6,
       {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
       {{300, 400, 500, 600}},
       {{3, 4, 5, 6}}},
      {"open end", 8, 0, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {{800, 900, 1000}}, {{8, 9, 10}}},
      {"one window: a level across its width", 0, 0, {{7}}, {{50, 150}}, {{7, 7}}},
      {"a shorter repeat is nulled after its end",
       0,
       0,
       {{1, 2, 3}, {4, 5}},
       {{100, 200, 300}, {100, 200}},
       {{1, 2, 3}, {4, 5, -9999}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    prefs().decay_plot_first_channel = k.first_channel;
    prefs().decay_plot_last_channel = k.last_channel;
    std::vector<db::ReadingValues> rs;
    for (const auto& d : k.decays) rs.push_back(decay(d));
    cell(rs);
    draw();
    ASSERT_TRUE(data_.called("RegisterData"));
    ASSERT_EQ(data_.data.columns(), 2 * static_cast<int32_t>(k.decays.size()));
    for (size_t s = 1; s <= k.decays.size(); ++s) {
      EXPECT_EQ(data_.data.at(2 * static_cast<int32_t>(s) - 2, 0), 1);
      EXPECT_EQ(data_.data.at(2 * static_cast<int32_t>(s) - 1, 0), 0);
      const auto xs = data_.xs(static_cast<int32_t>(s));
      EXPECT_EQ(std::vector<double>(xs.begin(), xs.begin() + static_cast<long>(k.x[s - 1].size())),
                k.x[s - 1]);
      EXPECT_EQ(data_.ys(static_cast<int32_t>(s)), k.y[s - 1]);
    }
    EXPECT_EQ(data_.chart_type, 1);
    EXPECT_EQ(data_.data_null, -9999);
  }
}

TEST_F(RepeatGraphTest, ValueColumnByDataAndPlotKind) {
  struct Case {
    bool frequency, tem, csem;
    int32_t kind;
    int32_t clear, raw;
  } cases[] = {{true, false, false, kMagnitude, 4, 6}, {true, false, true, kAppRho, 6, 6},
               {true, false, false, kPhase, 3, 5},     {true, false, true, kPhase, 3, 3},
               {true, false, true, kMagnitude, 4, 4},  {false, true, false, 0, 3, 6},
               {false, false, false, 0, 4, 6}};
  for (const Case& k : cases) {
    SeriesContext ctx;
    ctx.frequency_domain = k.frequency;
    ctx.tem = k.tem;
    ctx.csem = k.csem;
    ctx.plot_kind = k.kind;
    EXPECT_EQ(ctx.value_column(), k.clear);
    ctx.raw = true;
    EXPECT_EQ(ctx.value_column(), k.raw);
  }
}

TEST_F(RepeatGraphTest, FirstFrequencyIsDecoupled) {
  const db::ReadingValues r = frequencies({0, 1, 3, 5}, {0, 10, 8, 7}, {-1e32f, 100, 90, 85});
  struct Case {
    int32_t method;
    double a, b, d;
  } cases[] = {{1, 2.11413, 1.72825, 0.61412},
               {2, 2.46828, 2.49183, 1.02355},
               {3, 1.875, 1.25, 0.375},
               {0, 1.875, 1.25, 0.375}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.method);
    prefs().DecouplingMethod = k.method;
    v().cr_plot_mode = kPhase;
    cell({r}, 1, 2);
    draw();
    EXPECT_NEAR(data_.ys(1)[0], k.a * 10 - k.b * 8 + k.d * 7, 1e-9);
    EXPECT_EQ(data_.ys(1)[1], 10);
    EXPECT_EQ(data_.xs(1)[2], 3);
  }
  // Real part: magnitude times the cosine of the phase, decoupled the same way.
  v().cr_plot_mode = kReal;
  prefs().DecouplingMethod = 0;
  draw();
  auto re = [](double m, double p) { return m * std::cos(p / 1000); };
  EXPECT_NEAR(data_.ys(1)[0], 1.875 * re(100, 10) - 1.25 * re(90, 8) + 0.375 * re(85, 7), 1e-6);
  EXPECT_NEAR(data_.ys(1)[3], re(85, 7), 1e-6);

  // Spectral: window 1 without a magnitude is the origin; the others (real, imaginary).
  v().cr_plot_mode = kSpectral;
  draw();
  EXPECT_EQ(data_.xs(1)[0], 0);
  EXPECT_EQ(data_.ys(1)[0], 0);
  EXPECT_NEAR(data_.xs(1)[1], re(100, 10), 1e-6);
  EXPECT_NEAR(data_.ys(1)[1], 100 * std::sin(0.01), 1e-6);
  // No chargeability window on frequency axes.
  for (const auto& line : data_.lines) EXPECT_NE(line.width, 2);
}

TEST_F(RepeatGraphTest, TimeSeriesWithoutItsCoupling) {
  db::ReadingValues r = repeat(100);
  r.SamplesPerSecond = 100;
  r.NumSamples = 12;
  r.ReadingData.resize(12);
  for (int32_t i = 1; i <= 12; ++i) r.ReadingData.at(1, i) = 50.0f;
  r.EMC_apply = 1;
  r.EMC_nwind = 1;
  r.EMC_dt = 0.01f;
  r.EMC_ha = 2;
  r.EMC_hb = 1;
  r.EMC_hc = 0;
  cell({r});
  draw();
  processing::calc_em_coupling_curve(12);
  const std::vector<float> mean = processing::processing_state().em_curve_means;
  const std::vector<double> first = data_.ys(1);
  ASSERT_EQ(first.size(), 12u);
  for (size_t j = 0; j < 12; ++j) EXPECT_DOUBLE_EQ(first[j], 50.0 - mean[j]) << j;
  EXPECT_NE(first[11], 50.0);
  EXPECT_EQ(data_.xs(1)[3], 30);  // ms at 100 samples a second
  draw();
  EXPECT_EQ(data_.ys(1), first);
  EXPECT_EQ(v().display_readings[1].ReadingData.at(1, 12), 50.0f);
}

TEST_F(RepeatGraphTest, LinesOverTheChart) {
  processing::current_window_set().MxStart = 590;
  processing::current_window_set().MxEnd = 1450;
  prefs().auto_scale_repeat_graph = 0;
  cell({decay({5, -2, 3}), decay({6, 5, 4})});
  draw();
  std::vector<RecordingGraph::Line> mx_lines;
  for (const auto& l : data_.lines)
    if (l.width == 2) mx_lines.push_back(l);
  ASSERT_EQ(mx_lines.size(), 2u);
  EXPECT_EQ(mx_lines[0].x1, 590);
  EXPECT_EQ(mx_lines[1].x2, 1450);
  EXPECT_EQ(mx_lines[0].colour, kBlue);
  EXPECT_EQ(mx_lines[0].y1, data_.axes[GraphAxis::YMin]);
  EXPECT_EQ(mx_lines[0].y2, data_.axes[GraphAxis::YMax]);
  // The zero line, since the axis runs through 0.
  ASSERT_FALSE(data_.lines.empty());
  EXPECT_EQ(data_.lines[0].y1, 0);
  EXPECT_EQ(data_.lines[0].width, 1);
  EXPECT_EQ(data_.calls.back(), "DisplayChart");
  ASSERT_EQ(data_.options.size(), 2u);
  EXPECT_EQ(data_.options[1].colour, util::series_colour(2));
  EXPECT_EQ(data_.options[1].selectable, 1);

  // TEM: the merge band and its centre; the three small graphs are cleared.
  e().tem_merge_band = {300, 250, 350};
  res_ = RecordingGraph{};
  cell({decay({5, 4, 3})}, 4);
  draw();
  ASSERT_EQ(data_.rectangles.size(), 1u);
  EXPECT_EQ(data_.rectangles[0].x1, 250);
  EXPECT_EQ(data_.rectangles[0].x2, 350);
  // The band spans the value axis and no further: the graph draws a rectangle whole.
  EXPECT_EQ(data_.rectangles[0].y1, data_.axes[GraphAxis::YMin]);
  EXPECT_EQ(data_.rectangles[0].y2, data_.axes[GraphAxis::YMax]);
  const auto centre = std::find_if(data_.lines.rbegin(), data_.lines.rend(),
                                   [](const auto& l) { return l.x1 == 300 && l.x2 == 300; });
  ASSERT_NE(centre, data_.lines.rend());
  EXPECT_EQ(centre->y1, data_.axes[GraphAxis::YMin]);
  EXPECT_EQ(centre->y2, data_.axes[GraphAxis::YMax]);
  EXPECT_EQ(res_.calls, (std::vector<std::string>{"ClearAll"}));

  // Nothing above the null value: nothing is charted.
  data_ = RecordingGraph{};
  cell({decay({-9999, -9999})});
  draw();
  EXPECT_FALSE(data_.called("RegisterData"));
  EXPECT_TRUE(v().decay_graph_valid);
}

TEST_F(RepeatGraphTest, UnusedRepeatsAreShownOnlyWithShowAll) {
  db::ReadingValues off = decay({9, 9, 9});
  off.UseIP = 0;
  cell({decay({1, 2, 3}), off});
  draw();
  EXPECT_EQ(data_.data.columns(), 2);
  EXPECT_EQ(v().repeat_list[1][3], 1);
  prefs().show_skipped_readings = 1;
  draw();
  EXPECT_EQ(data_.data.columns(), 4);
  EXPECT_EQ(v().repeat_list[2][3], 2);
  // None shown: caption and strip, but no chart.
  prefs().show_skipped_readings = 0;
  data_ = RecordingGraph{};
  cell({off});
  draw();
  EXPECT_FALSE(data_.called("RegisterData"));
  EXPECT_TRUE(e().strip[0].visible);
}

}  // namespace
}  // namespace orvex::display::testing

namespace orvex::display::testing {
namespace {

TEST_F(RepeatGraphTest, TheProgramsRedrawDrawsItAndTheResetEmptiesIt) {
  install_repeat_editor_reset();
  const DisplayRedraw redraw = program_display_redraw();
  ASSERT_TRUE(redraw.display_repeat_graph);
  ASSERT_TRUE(redraw.display_repeat_data_list);
  cell({decay({1, 2, 3})});
  redraw.display_repeat_graph();
  EXPECT_TRUE(data_.called("RegisterData"));
  EXPECT_EQ(e().repeat_plot_data.rows(), 4);
  processing::reset_display_arrays();
  EXPECT_EQ(e().repeat_plot_data.rows(), 0);
  EXPECT_EQ(e().repeat_plot_series_count, 0);
}

// TEM data show the EM inversion results with "Inverted" ticked, the resistivity
// graphs without it.
TEST_F(RepeatGraphTest, TemDataShowTheInversionResultsWhenInverted) {
  int32_t inversion_displays = 0;
  node_display_state().services.display_EMlayer_inversion_RMS = [&] { ++inversion_displays; };
  for (bool inverted : {true, false}) {
    SCOPED_TRACE(inverted);
    inversion_displays = 0;
    c().resistivity_graphs_visible = false;
    c().em_inversion_controls_visible = true;
    e().Check_inverted = inverted;
    cell({decay({5, 4, 3})}, static_cast<int32_t>(db::SurveyType::Tem));
    draw();
    EXPECT_EQ(inversion_displays, inverted ? 1 : 0);
    EXPECT_EQ(c().resistivity_graphs_visible, !inverted);
    EXPECT_EQ(c().em_inversion_controls_visible, inverted);
  }
}

// Decays of a few mV/V fill the value axis unless "Scale " asks for the stored range.
TEST_F(RepeatGraphTest, ValueAxisFollowsTheDecaysUnlessTheStoredRangeIsAskedFor) {
  struct Case {
    int32_t response_auto;
    double y_max_at_least, y_max_at_most;
  };
  cell({decay({15, 8, 4}), decay({12, 6, 1})});
  for (const Case k : {Case{0, 15, 16}, Case{1, 200, 200}}) {
    SCOPED_TRACE(k.response_auto);
    prefs().auto_scale_repeat_graph = k.response_auto;
    draw();
    EXPECT_EQ(data_.axes[GraphAxis::YMin], 0);
    EXPECT_GE(data_.axes[GraphAxis::YMax], k.y_max_at_least);
    EXPECT_LE(data_.axes[GraphAxis::YMax], k.y_max_at_most);
  }
}

}  // namespace
}  // namespace orvex::display::testing

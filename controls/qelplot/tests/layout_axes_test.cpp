// Axis limits, margins and scales, tick positions and label texts, with fixed metrics
// (T = 200 twips, 100 twips a character) on a 4760 x 3320-twip picture.
#include "engine_test_support.h"
#include "qelplot/axis_labels.h"
#include "recording_canvas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qel;
using namespace qel::chart;
using qel::testing::FakeSurface;
using qel::testing::rows_array;

namespace {

// Exposes the zoom fields that the zoom code sets.
struct ZoomedEngine : ChartEngine {
  void zoom_x(double view_min, double view_max) {
    x_zoom_ = 2;
    view_limits_[0] = view_min;
    view_limits_[1] = view_max;
  }
};

HostArray2D<double> x_and_y(const std::vector<double>& xs, const std::vector<double>& ys) {
  const int n = static_cast<int>(xs.size());
  HostArray2D<double> a(0, 1, 0, n);
  a(0, 0) = 0;
  a(1, 0) = -2;
  for (int p = 1; p <= n; ++p) {
    a(0, p) = xs[static_cast<std::size_t>(p - 1)];
    a(1, p) = ys[static_cast<std::size_t>(p - 1)];
  }
  return a;
}

// Tick values of the bottom axis from the recorded stream.
std::vector<double> bottom_ticks(ChartEngine& e) {
  std::vector<double> ticks;
  const GraphicsList& s = e.stream_graphics();
  for (int i = 1; i <= s.count; ++i) {
    const Qel_graphItem& it = s.items[static_cast<std::size_t>(i)];
    if (it.type == kItemLine && it.x1 == it.x2 && it.y1 == e.plot_area()[2] &&
        it.y2 == e.plot_area()[2] + 60)
      ticks.push_back((it.x1 - e.plot_area()[0]) / e.XAxisScale() + e.view_limits()[0]);
  }
  return ticks;
}

std::vector<const Qel_graphItem*> bottom_labels(ChartEngine& e) {
  std::vector<const Qel_graphItem*> out;
  const GraphicsList& s = e.stream_graphics();
  for (int i = 1; i <= s.count; ++i) {
    const Qel_graphItem& it = s.items[static_cast<std::size_t>(i)];
    // y labels sit beside the plot area, x labels above or below it
    if (it.type == kItemText && it.y1 == e.plot_area()[2] && it.x1 >= e.plot_area()[0] - 1 &&
        it.x1 <= e.plot_area()[1] + 1)
      out.push_back(&it);
  }
  return out;
}

}  // namespace

TEST(GraphLayout, LimitsFixedOrFromTheData) {
  struct Case {
    const char* name;
    double xmin, xmax, ymin, ymax;
    std::array<double, 4> view;
  };
  // Data: x 1..4, y 2, 8, missing (-999 = DataNull), -2e31.
  const std::vector<Case> cases = {
      {"fixed", 0, 10, -5, 5, {0, 10, -5, 5}},
      {"min equal to max", 3, 3, 0, 1, {1, 4, 0, 1}},
      {"min above max", 5, 2, 0, 1, {1, 4, 0, 1}},
      {"x max above 1e30", 0, 2e30, 0, 1, {1, 4, 0, 1}},
      // A range of 2e30 at the interval 1: the ticks are taken at a coarser step.
      {"y max above 1e30 stays fixed", 0, 10, 0, 2e30, {0, 10, 0, 2e30}},
      {"automatic", -99999, -99999, -99999, -99999, {1, 4, 2, 8}},
  };
  for (const Case& c : cases) {
    ChartEngine e;
    e.RegisterData(x_and_y({1, 2, 3, 4}, {2, 8, -999, -2e31}));
    e.setXAxisMin(c.xmin);
    e.setXAxisMax(c.xmax);
    e.setYAxisMin(c.ymin);
    e.setYAxisMax(c.ymax);
    FakeSurface s;
    e.DisplayChart(s);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e.view_limits()[i], c.view[i]) << c.name << " " << i;
  }
}

TEST(GraphLayout, AZoomedAxisKeepsItsView) {
  ZoomedEngine e;
  e.RegisterData(x_and_y({1, 2, 3, 4}, {2, 8, 3, 4}));
  e.zoom_x(1.5, 2.5);
  FakeSurface s;
  e.DisplayChart(s);
  EXPECT_EQ(e.view_limits()[0], 1.5);
  EXPECT_EQ(e.view_limits()[1], 2.5);
  EXPECT_EQ(e.requested_limits()[1], 4.0);
}

TEST(GraphLayout, MarginsAndScales) {
  struct Case {
    const char* name;
    int location, xpos, ypos;
    QString ylabel;
    double top, bottom, left, right;
  };
  // The y labels are measured at the scale of the final height: with 1700 twips of top
  // and bottom margins "10" is crowded out (widest "9", 100 twips); with 1000 it is not.
  const std::vector<Case> cases = {
      {"outside, both", AxisOutside, XAxisBoth, YAxisBoth, "", 1000, 700, 300, 300},
      {"with a y label", AxisOutside, XAxisBoth, YAxisBoth, "y", 1000, 700, 600, 600},
      {"no labelling", AxisOutside, XAxisNone, YAxisNone, "y", 300, 0, 0, 0},
      {"inside", AxisInside, XAxisBoth, YAxisLeft, "", 600, 300, 0, 0},
      {"bottom and right", AxisOutside, XAxisBottom, YAxisRight, "", 300, 700, 0, 400},
  };
  for (const Case& c : cases) {
    ChartEngine e;
    e.RegisterData(x_and_y({0, 10}, {0, 10}));
    e.setTitle("A");
    e.setXAxisLabel("x");
    e.setYAxisLabel(c.ylabel);
    e.setAxisLabellingLocation(c.location);
    e.setXAxisLabellingPosition(c.xpos);
    e.setYAxisLabellingPosition(c.ypos);
    FakeSurface s;
    e.DisplayChart(s);
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(e.top_margin(), c.top);
    EXPECT_DOUBLE_EQ(e.bottom_margin(), c.bottom);
    EXPECT_DOUBLE_EQ(e.left_margin(), c.left);
    EXPECT_DOUBLE_EQ(e.right_margin(), c.right);
    EXPECT_DOUBLE_EQ(e.YAxisScale(), (3320 - 1 - c.top - c.bottom) / 10.0);
    EXPECT_DOUBLE_EQ(e.XAxisScale(), (4760 - 1 - c.left - c.right) / 10.0);
    const auto& pa = e.plot_area();
    EXPECT_EQ(pa[0], c.left);
    EXPECT_EQ(pa[1], 4759 - c.right);
    EXPECT_EQ(pa[2], c.bottom);
    EXPECT_EQ(pa[3], 3319 - c.top);
  }
}

TEST(GraphLayout, TickLabelPositions) {
  struct Case {
    double xmin, xmax;
    std::vector<double> ticks;
  };
  const std::vector<Case> cases = {
      {2.4, 6, {3, 4, 5, 6}},             // the first tick, 2, lies below the view
      {2, 6 - 0.00005, {2, 3, 4, 5, 6}},  // within the tolerance of the maximum
      {2, 6 - 0.0002, {2, 3, 4, 5}},      // beyond it
  };
  for (const Case& c : cases) {
    ChartEngine e;
    e.RegisterData(x_and_y({0, 10}, {0, 1}));
    e.setXAxisMin(c.xmin);
    e.setXAxisMax(c.xmax);
    e.set_stream_recording(true);
    FakeSurface s;
    e.DisplayChart(s);
    // A tick just beyond the maximum gets its label; its mark is clipped to the plot.
    const auto labels = bottom_labels(e);
    ASSERT_EQ(labels.size(), c.ticks.size()) << c.xmin << ".." << c.xmax;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i]->chstr.toDouble(), c.ticks[i]);
      EXPECT_NEAR((labels[i]->x1 - e.plot_area()[0]) / e.XAxisScale() + c.xmin, c.ticks[i], 1e-9);
    }
  }
}

TEST(GraphLayout, CrowdedAndInsideLabelsAreSkippedButTheirTicksStay) {
  {
    ChartEngine e;
    e.RegisterData(x_and_y({0, 100}, {0, 1}));
    e.set_stream_recording(true);
    FakeSurface s;
    e.DisplayChart(s);
    EXPECT_EQ(bottom_ticks(e).size(), 101u);
    const auto labels = bottom_labels(e);
    ASSERT_GT(labels.size(), 3u);
    ASSERT_LT(labels.size(), 101u);
    for (std::size_t i = 1; i < labels.size(); ++i) {
      const double w_prev = 100.0 * labels[i - 1]->chstr.size(),
                   w = 100.0 * labels[i]->chstr.size();
      EXPECT_GT(labels[i]->x1 - w / 2, labels[i - 1]->x1 + w_prev / 2 + 200);
    }
  }
  {
    ChartEngine e;
    e.RegisterData(x_and_y({0, 10}, {0, 1}));
    e.setAxisLabellingLocation(AxisInside);
    e.set_stream_recording(true);
    FakeSurface s;
    e.DisplayChart(s);
    EXPECT_EQ(bottom_ticks(e).size(), 11u);
    const auto labels = bottom_labels(e);
    ASSERT_EQ(labels.size(), 9u);  // "0" and "10" would cross the plot's edges
    EXPECT_EQ(labels.front()->chstr, "1");
    EXPECT_EQ(labels.back()->chstr, "9");
  }
}

// The y-axis labels beside the plot area on one side, bottom to top, each with the
// axis-space value at its height.
std::vector<std::pair<QString, double>> side_labels(ChartEngine& e, int side) {
  std::vector<std::pair<QString, double>> out;
  const GraphicsList& s = e.stream_graphics();
  for (int i = 1; i <= s.count; ++i) {
    const Qel_graphItem& it = s.items[static_cast<std::size_t>(i)];
    if (it.type != kItemText) continue;
    if (side == 0 ? it.x1 < e.plot_area()[0] : it.x1 > e.plot_area()[1])
      out.emplace_back(it.chstr, (it.y1 - e.plot_area()[2]) / e.YAxisScale() + e.view_limits()[2]);
  }
  return out;
}

TEST(GraphLayout, TheRightAxisLabelsItsOwnQuantityOverTheYAxisLimits) {
  struct Case {
    const char* name;
    double right_min, right_max, right_step;
    // The right labels, bottom to top, and the y-axis value at the height of each.
    std::vector<std::pair<QString, double>> right;
  };
  // The y axis runs from 100 to 500 by 100; the left labels are always its own values.
  const std::vector<std::pair<QString, double>> left = {
      {"100", 100}, {"200", 200}, {"300", 300}, {"400", 400}, {"500", 500}};
  const std::vector<Case> cases = {
      {"not set: the left labels again", kAutoLimit, kAutoLimit, 1, left},
      {"not ascending: the left labels again", 20, 2, 5, left},
      {"own range", 0, 20, 5, {{"0", 100}, {"5", 200}, {"10", 300}, {"15", 400}, {"20", 500}}},
      // Ticks at multiples of the interval within the range, placed proportionally.
      {"offset range", 2, 18, 5, {{"5", 175}, {"10", 300}, {"15", 425}}},
      {"fractional",
       0.1,
       0.5,
       0.1,
       {{"0.1", 100}, {"0.2", 200}, {"0.3", 300}, {"0.4", 400}, {"0.5", 500}}},
  };
  for (const Case& c : cases) {
    ChartEngine e;
    e.RegisterData(x_and_y({0, 10}, {150, 450}));
    e.setYAxisMin(100);
    e.setYAxisMax(500);
    e.setYTickInterval(100);
    e.setYRightAxisMin(c.right_min);
    e.setYRightAxisMax(c.right_max);
    e.setYRightTickInterval(c.right_step);
    e.set_stream_recording(true);
    FakeSurface s;
    e.DisplayChart(s);
    const auto check = [&](const std::vector<std::pair<QString, double>>& drawn,
                           const std::vector<std::pair<QString, double>>& expected, int side) {
      ASSERT_EQ(drawn.size(), expected.size()) << c.name << " side " << side;
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].first, expected[i].first) << c.name << " side " << side;
        EXPECT_NEAR(drawn[i].second, expected[i].second, 1e-6) << c.name << " side " << side;
      }
    };
    check(side_labels(e, 0), left, 0);
    check(side_labels(e, 1), c.right, 1);
  }
}

TEST(GraphLabels, NumberPatternOfTheInterval) {
  const std::vector<std::pair<double, QString>> cases = {{0.25, "0.00"},    {0.00001, "0.0000"},
                                                         {5, "0"},          {0.5, "0.0"},
                                                         {-0.125, "0.000"}, {2.0005, "0"}};
  for (const auto& [interval, pattern] : cases)
    EXPECT_EQ(tick_label_format(interval), pattern) << interval;
  EXPECT_EQ(format_with_pattern(-1e-17, "0.00"), "0.00");
  EXPECT_EQ(format_with_pattern(2.345, "0.0"), "2.3");
  EXPECT_EQ(format_with_pattern(-3, "0"), "-3");
}

TEST(GraphLabels, TickLabelTexts) {
  struct Case {
    double u;
    int type;
    double cutoff, base;
    QString fmt, label;
  };
  const std::vector<Case> cases = {
      {2.5, linear, 1, 10, "0.0", "2.5"},
      {1, LogLinear, 1, 10, "0", "1"},
      {2, LogLinear, 1, 10, "0", "10"},
      {3, LogLinear, 1, 10, "0", "100"},
      {5, LogLinear, 1, 10, "0", "1x10^4"},
      {-2, LogLinear, 1, 10, "0", "-10"},
      {2.5, LogLinear, 1, 10, "0", "50"},
      {0.5, LogLinear, 0.01, 10, "0", "0.005"},
      {-0.5, LogLinear, 0.01, 10, "0", "-0.005"},
      {1, LogLinear, 0.01, 10, "0", "0.01"},
      {0, LogLinear, 1, 10, "0", "0"},
      {14, LogLinear, 1, 2, "0", "8192"},
      {15, LogLinear, 1, 2, "0", "1x2^14"},
      {1, LogLinear, 0.25, 2, "0", "1x2^-2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_tick_label(c.u, c.type, c.cutoff, c.fmt, c.base), c.label)
        << c.u << " type " << c.type << " cutoff " << c.cutoff << " base " << c.base;
}

// Drawing of the series: gaps, bars and their bases, the style codes, markers inside the
// plot only, the order of the groups and an empty or single-valued range.
#include "engine_test_support.h"
#include "recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace qel;
using namespace qel::chart;
using qel::testing::CanvasCall;
using qel::testing::FakeSurface;
using qel::testing::rows_array;

namespace {

// No axes, border or title: the plot area is the whole frame, 4759 x 3319 twips.
struct SeriesChart {
  ChartEngine e;
  FakeSurface s;
  SeriesChart() {
    e.setDisplayAxes(false);
    e.setDisplayBorder(false);
  }
  void limits(double xmin, double xmax, double ymin, double ymax) {
    e.setXAxisMin(xmin);
    e.setXAxisMax(xmax);
    e.setYAxisMin(ymin);
    e.setYAxisMax(ymax);
  }
  std::vector<CanvasCall> calls(CanvasCall::Kind k) { return s.back.of_kind(k); }
  QPoint at(double x, double y) {
    double px = 0, py = 0;
    int code = 0;
    e.axis_to_plot(x, y, px, py, code);
    return e.to_device(px, py);
  }
};

}  // namespace

TEST(GraphSeries, MissingValuesLeaveGaps) {
  struct Case {
    const char* name;
    int chart_type;
    std::vector<double> xs, ys;
    std::vector<std::pair<double, double>> segments;  // x from, x to of each line or bar
  };
  const std::vector<Case> cases = {
      {"line gap at a missing y", Line, {1, 2, 3, 4}, {1, -2e31, 3, 4}, {{3, 4}}},
      {"line gap at DataNull", Line, {1, 2, 3, 4}, {1, 2, -999, 4}, {{1, 2}}},
      {"line gap at a missing x", Line, {1, -2e31, 3, 4}, {1, 2, 3, 4}, {{3, 4}}},
      {"bar gap", Bar, {1, 2, 3, 4, 5}, {1, 2, -999, 4, 5}, {{1, 2}, {4, 5}}},
      {"first point draws nothing", Line, {1, 2}, {1, 2}, {{1, 2}}},
      {"a value that is not finite", Line, {1, 2, 3, 4}, {1, 2, HUGE_VAL, 4}, {{1, 2}}},
  };
  for (const Case& c : cases) {
    SeriesChart t;
    t.limits(0, 6, 0, 10);
    t.e.setChartType(c.chart_type);
    HostArray2D<double> a(0, 1, 0, static_cast<int>(c.xs.size()));
    a(1, 0) = -1;  // lets ChartType decide
    for (std::size_t p = 0; p < c.xs.size(); ++p) {
      a(0, static_cast<int>(p) + 1) = c.xs[p];
      a(1, static_cast<int>(p) + 1) = c.ys[p];
    }
    t.e.RegisterData(a);
    t.e.DisplayChart(t.s);
    const auto drawn = t.calls(c.chart_type == Bar ? CanvasCall::Polygon : CanvasCall::Line);
    ASSERT_EQ(drawn.size(), c.segments.size()) << c.name;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].points[0].x(), t.at(c.segments[i].first, 0).x()) << c.name;
      EXPECT_EQ(drawn[i].points[1].x(), t.at(c.segments[i].second, 0).x()) << c.name;
    }
    EXPECT_TRUE(t.e.HasPlotDefined());
  }
}

TEST(GraphSeries, BarBases) {
  struct Case {
    const char* name;
    double ymin, ymax, y;
    double base;  // axis value of the base; nan for the plot top
  };
  const std::vector<Case> cases = {{"from the bottom", 0, 10, 5, 0},
                                   {"hanging from the top", -10, 0, -5, 0},
                                   {"from the zero line", -10, 10, 5, 0},
                                   {"below the zero line", -10, 10, -5, 0},
                                   {"positive range above zero", 2, 10, 5, 2}};
  for (const Case& c : cases) {
    SeriesChart t;
    t.limits(0, 3, c.ymin, c.ymax);
    t.e.RegisterData(rows_array({{0, 1, 2}, {-4, c.y, c.y}}));
    t.e.DisplayChart(t.s);
    const auto bars = t.calls(CanvasCall::Polygon);
    ASSERT_EQ(bars.size(), 1u) << c.name;
    EXPECT_EQ(bars[0].points[0], t.at(1, c.base)) << c.name;
    EXPECT_EQ(bars[0].points[2], t.at(2, c.y)) << c.name;
    EXPECT_EQ(bars[0].fill, bars[0].colour);
  }
}

TEST(GraphSeries, StyleCodesDecideLinesBarsAndMarkers) {
  struct Case {
    const char* name;
    double code;
    int chart_type;
    bool plot_points;
    std::size_t lines, polygons;  // markers are open squares (polygons)
  };
  const std::vector<Case> cases = {
      {"-3 lines with markers", -3, Line, false, 2, 3},
      {"-2 lines only", -2, Line, false, 2, 0},
      {"-2 with PlotPoints", -2, Line, true, 2, 3},
      {"ChartType Bar makes bars", -2, Bar, false, 0, 2},
      {"-4 bars with PlotPoints", -4, Line, true, 0, 2 + 3},
      {"points chart: markers", -1, Point, false, 0, 3},
      {"line chart", -1, Line, false, 2, 0},
  };
  for (const Case& c : cases) {
    SeriesChart t;
    t.limits(0, 4, 0, 10);
    t.e.setChartType(c.chart_type);
    t.e.setPlotPoints(c.plot_points);
    t.e.RegisterData(rows_array({{0, 1, 2, 3}, {c.code, 1, 2, 3}}));
    t.e.SetSeriesOptions(1, 1, -1, {}, 1);
    t.e.DisplayChart(t.s);
    EXPECT_EQ(t.calls(CanvasCall::Line).size(), c.lines) << c.name;
    EXPECT_EQ(t.calls(CanvasCall::Polygon).size(), c.polygons) << c.name;
  }
}

TEST(GraphSeries, MarkersOnlyInsideAndGroupsLastToFirst) {
  SeriesChart t;
  t.limits(0, 4, 0, 10);
  t.e.RegisterData(
      rows_array({{0, 1, 2, 3}, {-3, 1, 20, 3}, {1, 1, 2, 3}, {-2, 4, 5, 6}, {-2, 7, 8, 9}}));
  t.e.SetSeriesOptions(1, 1, 100, {}, 1);
  t.e.SetSeriesOptions(2, 2, 300, {}, 0);
  t.e.DisplayChart(t.s);
  // The point at y = 20 lies above the view: no marker, its lines clipped.
  EXPECT_EQ(t.calls(CanvasCall::Polygon).size(), 2u);
  const auto lines = t.calls(CanvasCall::Line);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].colour, 0);    // group 2, series 1 (black)
  EXPECT_EQ(lines[2].colour, 300);  // group 2, series 2
  EXPECT_EQ(lines[4].colour, 100);  // group 1 last
  // Per-point markers and colours override the series' own.
  HostArray2D<qint32> m(1, 3, 1, 3, 2);
  t.e.RegisterMarker(m, 1);
  t.e.RegisterMarkerColour(m, 1);
  t.s.back.calls.clear();
  t.e.DisplayChart(t.s);
  const auto markers = t.calls(CanvasCall::Polygon);
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].fill, 2);  // marker 2 is filled, colour 2
}

TEST(GraphSeries, ARangeOfOneValueIsWidened) {
  struct Case {
    double value;
    double lo, hi;
  };
  for (const Case& c : std::vector<Case>{{5, 2.5, 7.5}, {0, -1, 1}, {-4, -6, -2}}) {
    SeriesChart t;
    t.e.RegisterData(rows_array({{0, c.value, c.value}, {-3, c.value, c.value}}));
    t.e.DisplayChart(t.s);
    EXPECT_EQ(t.e.view_limits()[0], c.lo);
    EXPECT_EQ(t.e.view_limits()[1], c.hi);
    EXPECT_EQ(t.e.view_limits()[2], c.lo);
    EXPECT_EQ(t.e.view_limits()[3], c.hi);
    EXPECT_GT(t.e.XAxisScale(), 0);
    EXPECT_TRUE(t.e.HasPlotDefined());
    EXPECT_EQ(t.calls(CanvasCall::Line).size(), 1u);
  }
}

TEST(GraphSeries, AllValuesMissingDrawsNoSeries) {
  SeriesChart t;
  t.e.RegisterData(rows_array({{0, 1, 2}, {-3, 5, 6}}));
  t.e.DisplayChart(t.s);
  ASSERT_TRUE(t.e.HasPlotDefined());
  t.e.RegisterData(rows_array({{0, 1, 2}, {-3, -999, -2e31}}));
  t.e.setTitle("T");
  t.e.DisplayChart(t.s);
  EXPECT_FALSE(t.e.HasPlotDefined());
  EXPECT_EQ(t.e.XAxisScale(), 0);
  EXPECT_EQ(t.e.YAxisScale(), 0);
  EXPECT_TRUE(t.calls(CanvasCall::Line).empty());
  EXPECT_TRUE(t.calls(CanvasCall::Polygon).empty());
  EXPECT_EQ(t.calls(CanvasCall::Text).size(), 1u);  // the title
  EXPECT_EQ(t.e.display_current_chart(), -1);
}

TEST(GraphSeries, ACurveBeyondTheLimitsIsDrawnInsideThePlotOnly) {
  // A decay whose first windows lie below the value axis' minimum (and, in the last case,
  // before the time axis' minimum): what is drawn stays within the plot's frame.
  struct Case {
    const char* name;
    int y_type;
    double xmin, ymin;
  };
  const Case cases[] = {
      {"linear", linear, 0, 1},
      {"log-linear", LogLinear, 0, 1},
      {"before the time minimum too", linear, 2.5, 1},
  };
  for (const Case& c : cases) {
    SeriesChart t;
    t.e.setDisplayBorder(true);
    t.e.setYAxisType(c.y_type);
    t.limits(c.xmin, 6, c.ymin, 10);
    t.e.RegisterData(rows_array({{0, 1, 2, 3, 4, 5}, {-2, -500, -3, 0.01, 4, 6}}));
    t.e.SetSeriesOptions(1, 1, 100, {}, 2, 1, 4);
    t.e.setPlotPoints(true);
    t.e.DisplayChart(t.s);
    const QPoint low = t.at(c.xmin, c.ymin), high = t.at(6, 10);
    const QRect frame(QPoint(low.x(), high.y()), QPoint(high.x(), low.y()));
    int series_lines = 0;
    for (const CanvasCall& call : t.s.back.calls) {
      if (call.colour != 100) continue;
      series_lines += call.kind == CanvasCall::Line;
      for (const QPoint& p : call.points)
        EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(p))
            << c.name << " " << p.x() << "," << p.y();
    }
    EXPECT_GT(series_lines, 0) << c.name << ": the part inside is drawn";
  }
}

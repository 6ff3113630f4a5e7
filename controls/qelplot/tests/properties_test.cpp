// Defaults, notices, axis bases and cut-offs of the graph control's properties.
#include "qelplot/chart_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using namespace qel::chart;

namespace {

struct NoticeLog {
  std::vector<std::string> names;
  void attach(ChartEngine& e) {
    e.on_property_changed = [this](std::string_view n) { names.emplace_back(n); };
  }
};

}  // namespace

TEST(GraphProperties, DefaultsAfterConstruction) {
  ChartEngine e;
  const ChartProperties& p = e.properties();
  EXPECT_EQ(p.BackColor, 0xFFFFFFu);
  EXPECT_EQ(p.ChartType, Line);
  EXPECT_FALSE(p.PlotPoints);
  EXPECT_FALSE(p.DisplayLegend);
  EXPECT_TRUE(p.DisplayAxes);
  EXPECT_TRUE(p.DisplayBorder);
  EXPECT_TRUE(p.ZoomEnabled);
  for (double limit : {p.XAxisMin, p.XAxisMax, p.YAxisMin, p.YAxisMax}) EXPECT_EQ(limit, -99999.0);
  EXPECT_EQ(p.XTickInterval, 1.0);
  EXPECT_EQ(p.YTickInterval, 1.0);
  EXPECT_EQ(p.XAxisCutoff, 1.0);
  EXPECT_EQ(p.YAxisCutoff, 1.0);
  EXPECT_EQ(p.XBaseLog, 10.0);
  EXPECT_EQ(p.YBaseLog, 10.0);
  EXPECT_EQ(p.DataNull, -999.0);
  EXPECT_EQ(p.MarkerSize, 35);
  EXPECT_EQ(p.AxisLabellingLocation, 0);
  EXPECT_EQ(p.XAxisLabellingPosition, 2);
  EXPECT_EQ(p.YAxisLabellingPosition, 2);
  EXPECT_EQ(e.XAxisScale(), 0.0);
  EXPECT_EQ(e.YAxisScale(), 0.0);
  EXPECT_FALSE(e.HasPlotDefined());
  EXPECT_EQ(e.MouseMode(), 0);
  EXPECT_EQ(e.group_count() + e.series_count() + e.point_count(), 0);
  ASSERT_EQ(e.series_options().size(), 129u);
  EXPECT_TRUE(e.series_options()[128].selectable);
  EXPECT_EQ(e.series_options()[128].line_width, 1);
}

TEST(GraphProperties, EnumerationValuesHostsStore) {
  const std::vector<std::pair<int, int>> cases = {{Point, 0},
                                                  {Line, 1},
                                                  {Bar, 2},
                                                  {linear, 0},
                                                  {LogLinear, 1},
                                                  {YAxisLeft, 0},
                                                  {YAxisRight, 1},
                                                  {YAxisBoth, 2},
                                                  {YAxisNone, 3},
                                                  {XAxisBottom, 0},
                                                  {XAxisTop, 1},
                                                  {XAxisBoth, 2},
                                                  {XAxisNone, 3},
                                                  {AxisOutside, 0},
                                                  {AxisInside, 1},
                                                  {Transparent, 0},
                                                  {Opaque, 1},
                                                  {None, 0},
                                                  {Solid, 1},
                                                  {CursorModeSelect, 0},
                                                  {CursorModeZoomin, 1},
                                                  {CursorModeZoomout, 2},
                                                  {CursorModepan, 3},
                                                  {CursorModeMeasure, 4},
                                                  {CursorModeDigitise, 5},
                                                  {CursorModeProfile, 6},
                                                  {CursorOverViewPan, 7},
                                                  {MouseMove, 0},
                                                  {MouseDown, 1},
                                                  {MouseUp, 2},
                                                  {MouseDblClick, 10},
                                                  {MouseScroll, 4},
                                                  {MouseZoomChange, 5},
                                                  {ToolbarClick, 20}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(value, expected);
}

TEST(GraphProperties, CutoffIsTheLargestPowerOfTheBaseNotAboveTheValue) {
  struct Case {
    double base, value, expected;
  };
  const std::vector<Case> cases = {{10, 0.5, 0.1},   {10, 5, 1},  {10, 1000, 1000},
                                   {10, 2e-7, 1e-6}, {10, -3, 1}, {10, 0, 1},
                                   {2, 5, 4},        {2, 8, 8},   {10, 1e-6, 1e-6}};
  for (const Case& c : cases) {
    ChartEngine e;
    e.setXBaseLog(c.base);
    e.setYBaseLog(c.base);
    e.setXAxisCutoff(c.value);
    e.setYAxisCutoff(c.value);
    EXPECT_DOUBLE_EQ(e.properties().XAxisCutoff, c.expected) << c.base << " " << c.value;
    EXPECT_DOUBLE_EQ(e.properties().YAxisCutoff, c.expected) << c.base << " " << c.value;
  }
}

TEST(GraphProperties, BaseNotAbovZeroIsIgnoredWithoutNotice) {
  for (double bad : {0.0, -2.0}) {
    ChartEngine e;
    NoticeLog log;
    log.attach(e);
    e.setXBaseLog(bad);
    e.setYBaseLog(bad);
    EXPECT_EQ(e.properties().XBaseLog, 10.0);
    EXPECT_EQ(e.properties().YBaseLog, 10.0);
    EXPECT_TRUE(log.names.empty());
  }
  ChartEngine e;
  e.setXBaseLog(2);
  EXPECT_EQ(e.properties().XBaseLog, 2.0);
  EXPECT_NEAR(e.x_axis().log_base, std::log(2.0), 1e-15);
}

TEST(GraphProperties, EveryAssignmentSignalsItsNameExceptTheLabellingSettings) {
  ChartEngine e;
  NoticeLog log;
  log.attach(e);
  e.setBackColor(1);
  e.setTitle("t");
  e.setChartType(Bar);
  e.setPlotPoints(true);
  e.setDisplayLegend(true);
  e.setDisplayAxes(false);
  e.setDisplayBorder(false);
  e.setZoomEnabled(false);
  e.setXAxisLabel("x");
  e.setYAxisLabel("y");
  e.setXAxisMin(1);
  e.setXAxisMax(2);
  e.setYAxisMin(3);
  e.setYAxisMax(4);
  e.setXTickInterval(2);
  e.setYTickInterval(2);
  e.setXAxisType(LogLinear);
  e.setYAxisType(LogLinear);
  e.setXBaseLog(2);
  e.setYBaseLog(2);
  e.setXAxisCutoff(5);
  e.setYAxisCutoff(5);
  e.setXAxisLeftMargin(1);
  e.setXAxisRightMargin(1);
  e.setYAxisTopMargin(1);
  e.setYAxisBottomMargin(7);
  e.setDataNull(-1);
  e.setMarkerSize(20);
  e.setTitleFont(QFont());
  e.setAxisLabellingLocation(AxisInside);
  e.setXAxisLabellingPosition(XAxisTop);
  e.setYAxisLabellingPosition(YAxisRight);
  const std::vector<std::string> expected = {
      "BackColor",         "Title",         "ChartType",       "PlotPoints",       "DisplayLegend",
      "DisplayAxes",       "DisplayBorder", "ZoomEnabled",     "XAxisLabel",       "YAxisLabel",
      "XAxisMin",          "XAxisMax",      "YAxisMin",        "YAxisMax",         "XTickInterval",
      "YTickInterval",     "XAxisType",     "YAxisType",       "XBaseLog",         "YBaseLog",
      "XAxisCutoff",       "YAxisCutoff",   "XAxisLeftMargin", "XAxisRightMargin", "YAxisTopMargin",
      "YAxisBottomMargin", "DataNull",      "MarkerSize",      "TitleFont"};
  EXPECT_EQ(log.names, expected);
  // The labelling settings took effect all the same; the bottom margin left the top alone.
  EXPECT_EQ(e.properties().AxisLabellingLocation, AxisInside);
  EXPECT_EQ(e.properties().XAxisLabellingPosition, XAxisTop);
  EXPECT_EQ(e.properties().YAxisLabellingPosition, YAxisRight);
  EXPECT_EQ(e.properties().YAxisBottomMargin, 7.0f);
  EXPECT_EQ(e.properties().YAxisTopMargin, 1.0f);
}

TEST(GraphProperties, TitleFontFollowsTheSurfaceFontUntilSet) {
  ChartEngine e;
  QFont a("Serif", 9);
  e.set_surface_font(a);
  EXPECT_EQ(e.TitleFont().toString(), a.toString());
  QFont b("Sans", 14);
  e.setTitleFont(b);
  e.set_surface_font(a);
  EXPECT_EQ(e.TitleFont().toString(), b.toString());
}

// The display cycle: the render flag, re-entry, the limits kept by a refresh, re-showing,
// the highlight, and the stream of recorded items with its order and growth.
#include "engine_test_support.h"
#include "qelmath_calls/qelmath_calls.h"
#include "recording_canvas.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qel::testing::CanvasCall;
using qel::testing::FakeSurface;
using qel::testing::rows_array;

TEST(GraphDisplay, PlotIsDefinedOnlyAfterARender) {
  ChartEngine e;
  FakeSurface s;
  e.RegisterData(rows_array({{0, 1, 2}, {-2, 3, 4}}));
  std::vector<bool> during;
  s.back.on_call = [&] { during.push_back(e.HasPlotDefined() || e.chart_drawn()); };
  e.DisplayChart(s);
  ASSERT_FALSE(during.empty());
  for (bool d : during) EXPECT_FALSE(d);
  EXPECT_TRUE(e.HasPlotDefined());
  EXPECT_TRUE(e.chart_drawn());
  EXPECT_EQ(s.shows, 1);
}

TEST(GraphDisplay, ReentryDuringADisplayReturnsAtOnce) {
  ChartEngine e;
  FakeSurface s;
  e.RegisterData(rows_array({{0, 1, 2}, {-2, 3, 4}}));
  int nested = 0;
  e.process_events = [&] {
    if (!e.drawing() || nested > 0) return;
    ++nested;
    e.DisplayChart(s);
    e.RefreshGraph(s, 0);
    e.RegisterData(rows_array({{0, 1, 2, 3}, {-2, 3, 4, 5}}));
  };
  e.DisplayChart(s);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(s.shows, 1);
  EXPECT_EQ(s.clears, 1);
  EXPECT_EQ(e.point_count(), 2);  // the registration during the drawing had no effect
  EXPECT_FALSE(e.drawing());
}

TEST(GraphDisplay, RefreshKeepsTheLimitsOfTheLastDisplay) {
  ChartEngine e;
  FakeSurface s;
  e.RegisterData(rows_array({{0, 0, 10}, {-2, 3, 4}}));
  e.DisplayChart(s);
  EXPECT_EQ(e.view_limits()[1], 10);
  e.RegisterData(rows_array({{0, 0, 20}, {-2, 3, 4}}));
  e.RefreshGraph(s, 0);
  EXPECT_EQ(e.view_limits()[1], 10);
  EXPECT_EQ(s.clears, 2);
  e.DisplayChart(s);
  EXPECT_EQ(e.view_limits()[1], 20);
  // A re-show renders nothing.
  e.RefreshGraph(s, 1);
  EXPECT_EQ(s.clears, 3);
  EXPECT_EQ(s.shows, 4);
}

TEST(GraphDisplay, HighlightOfTheSelectedPoint) {
  ChartEngine e;
  FakeSurface s;
  e.RegisterData(rows_array({{0, 1, 2, 3}, {-2, 3, 4, 5}}));
  e.highlight_point(1, 1, 2);
  e.DisplayChart(s);
  const auto boxes = s.picture.of_kind(CanvasCall::Polygon);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].colour, 0);
  EXPECT_EQ(boxes[0].fill, -1);
  EXPECT_EQ(boxes[0].width, 2);  // one wider than the pen
  double x = 0, y = 0;
  int code = 0;
  ASSERT_TRUE(e.axis_to_plot(2, 4, x, y, code));
  EXPECT_EQ(e.highlight_half_size(), 100);
  EXPECT_EQ(boxes[0].points[0], e.to_device(x - 100, y - 100));
  EXPECT_EQ(boxes[0].points[2], e.to_device(x + 100, y + 100));
  // Nothing of it lands in the back buffer.
  for (const auto& c : s.back.of_kind(CanvasCall::Polygon)) EXPECT_NE(c.width, 2);
}

TEST(GraphStream, ItemsInDrawingOrder) {
  ChartEngine e;
  FakeSurface s;
  e.setTitle("A");
  e.setXAxisLabel("x");
  e.setPlotPoints(true);
  e.RegisterData(rows_array({{0, 1, 2, 3}, {-2, 3, 4, 5}, {-4, 1, 2, 3}}));
  e.SetSeriesOptions(1, 1, -1, {}, 5);
  e.set_stream_recording(true);
  e.DisplayChart(s);
  const GraphicsList& list = e.stream_graphics();
  std::string order;
  for (int i = 1; i <= list.count; ++i) {
    switch (list.items[static_cast<std::size_t>(i)].type) {
      case kItemClip:
        order += 'C';
        break;
      case kItemText:
        order += 'T';
        break;
      case kItemLine:
        order += 'L';
        break;
      case kItemMarker:
        order += 'M';
        break;
      default:
        order += '?';
        break;
    }
  }
  // Frame; title, labels and ticks; plot area; series lines and markers.
  const auto second_clip = order.find('C', 1);
  ASSERT_EQ(order.front(), 'C');
  ASSERT_NE(second_clip, std::string::npos);
  EXPECT_EQ(order.substr(1, 2), "TT");  // the title, then the x label on top
  EXPECT_EQ(order.substr(1, second_clip - 1).find_first_not_of("TL"), std::string::npos);
  EXPECT_EQ(order.substr(second_clip + 1).find_first_not_of("LM"), std::string::npos);
  EXPECT_NE(order.find('M', second_clip), std::string::npos);
  const Qel_graphItem& frame = list.items[1];
  EXPECT_EQ(frame.x2, 4759);
  EXPECT_EQ(frame.y2, 3319);
  // Border, bars and the chart's lines and texts were not drawn meanwhile.
  EXPECT_TRUE(s.back.of_kind(CanvasCall::Line).empty());
  EXPECT_TRUE(s.back.of_kind(CanvasCall::Text).empty());
  EXPECT_EQ(s.back.of_kind(CanvasCall::Polygon).size(), 1u + 2u);  // border and two bars
}

TEST(GraphStream, ListGrowsBy256) {
  GraphicsList list;
  GraphicsItemArgs a;
  a.type = kItemLine;
  for (int i = 1; i <= 256; ++i) {
    a.x1 = i;
    ASSERT_EQ(record_graphics_item(list, a), 0);
  }
  EXPECT_EQ(list.capacity, 256);
  a.x1 = 257;
  ASSERT_EQ(record_graphics_item(list, a), 0);
  EXPECT_EQ(list.capacity, 512);
  EXPECT_EQ(list.count, 257);
  EXPECT_EQ(list.items[257].x1, 257);
  EXPECT_EQ(list.items[256].x1, 256);
  list.count = -1;
  EXPECT_EQ(record_graphics_item(list, a), 0);
  EXPECT_EQ(list.count, -1);
}

TEST(GraphStream, PolygonItemsGetTheirEdgeTable) {
  void* module = ::dlopen(QELMATH_SO_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << ::dlerror();
  ASSERT_TRUE(kestrine::qelmath::bind_qelmath_calls(module));
  GraphicsList list;
  GraphicsItemArgs a;
  a.type = kItemPolygon;
  a.colour = 5;
  a.fill = -1;
  a.width = 2;
  a.xs = {0, 1, 1};
  a.ys = {0, 1, 1};  // two equal corners
  ASSERT_EQ(record_graphics_item(list, a), 0);
  a.type = kItemPolyline;
  a.xs = {0, 4, 4};
  a.ys = {0, 0, 3};
  ASSERT_EQ(record_graphics_item(list, a), 0);
  kestrine::qelmath::unbind_qelmath_calls();
  ::dlclose(module);

  EXPECT_EQ(list.polygon_count, 2);
  EXPECT_EQ(list.polygon_items[1], 1);
  EXPECT_EQ(list.polygon_items[2], 2);
  const Qel_Polygon& degenerate = list.items[1].poly;
  EXPECT_EQ(degenerate.num_corn, 0);
  EXPECT_EQ(degenerate.xpoly[2], 1);  // corners kept
  const Qel_graphItem& triangle = list.items[2];
  EXPECT_EQ(triangle.poly.num_corn, 3);
  EXPECT_EQ(triangle.x1, 0);
  EXPECT_EQ(triangle.borderColour, 5);
  // The bounding box follows the three edge rows: x min, x max, y min, y max.
  const std::vector<double> box(triangle.poly.pol_cof.begin() + 15,
                                triangle.poly.pol_cof.begin() + 19);
  EXPECT_EQ(box, (std::vector<double>{0, 4, 0, 3}));
}

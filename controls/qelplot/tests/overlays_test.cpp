// Overlay graphics of the host: recorded while a chart is shown, replayed over each
// display in the not-xor mode, removable by drawing them again.
#include "engine_test_support.h"
#include "qelmath_calls/qelmath_calls.h"
#include "recording_canvas.h"
#include "widget_test_support.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

using namespace qel;
using qel::testing::CanvasCall;
using qel::testing::FakeSurface;
using qel::testing::rows_array;
using qel::testing::ShownGrapher;

namespace {

void show_chart(ShownGrapher& s) {
  s.g->RegisterData(rows_array({{0, 1, 9}, {-2, 1, 1}}));
  s.g->DisplayChart();
}

}  // namespace

TEST(GraphOverlays, LineShowsAtTheNextDisplayAndDrawingTwiceRemovesIt) {
  ShownGrapher s;
  show_chart(s);
  const QImage plain = s.g->screen_image();
  s.g->DrawLine(5, 0, 5, 10, 0x0000FF, 1);  // red
  EXPECT_EQ(s.g->engine().saved_graphics().count, 1);
  EXPECT_EQ(s.g->screen_image(), plain);  // recorded only

  s.g->DrawGraphics();
  const QImage with_line = s.g->screen_image();
  EXPECT_NE(with_line, plain);
  s.g->DrawGraphics();
  EXPECT_EQ(s.g->screen_image(), plain);  // byte-identical again

  s.g->RefreshGraph(0);
  EXPECT_EQ(s.g->screen_image(), with_line);
  s.g->DisplayChart();
  EXPECT_EQ(s.g->screen_image(), with_line);

  s.g->ClearSavedGraphics();
  EXPECT_EQ(s.g->screen_image(), plain);
  EXPECT_EQ(s.g->engine().saved_graphics().count, 0);
}

TEST(GraphOverlays, RecordedItemsByMember) {
  ShownGrapher s;
  show_chart(s);
  Grapher& g = *s.g;
  g.DrawXLine(4, 0xFF, 2);
  g.DrawYLine(6, 0xFF00, 1);
  g.DrawPolygon(1, {1}, {1}, 0, -1, 1);                             // one corner: nothing
  g.DrawPolyLine(1, {1}, {1}, 0, 1);                                // likewise
  g.DrawPolygon(3, {1, 2, 3, 99}, {1, 3, 1, 99}, 0xFF, 0xFF00, 1);  // first three only
  g.DrawText(90, 2, 3, QStringLiteral("A"));
  g.DrawMarker(2, 3, 4, 0xFF, 2);
  const GraphicsList& l = g.engine().saved_graphics();
  ASSERT_EQ(l.count, 5);
  const auto& x = l.items[1];
  EXPECT_EQ(x.type, kItemLine);
  EXPECT_EQ(x.x1, 4);
  EXPECT_EQ(x.y1, g.engine().requested_limits()[2]);
  EXPECT_EQ(x.y2, g.engine().requested_limits()[3]);
  EXPECT_EQ(x.y2, 10);
  const auto& y = l.items[2];
  EXPECT_EQ(y.x1, 0);
  EXPECT_EQ(y.x2, 10);
  EXPECT_EQ(y.y1, 6);
  EXPECT_EQ(l.items[3].type, kItemPolygon);
  EXPECT_EQ(l.items[3].poly.corner_count, 3);
  EXPECT_EQ(l.items[4].chstr, QStringLiteral("A"));
  EXPECT_EQ(l.items[5].markerIndex, 4);
  EXPECT_EQ(l.polygon_count, 1);
}

TEST(GraphOverlays, ClearingAnEmptyListOnlyResetsTheCounts) {
  ShownGrapher s;
  show_chart(s);
  const QImage plain = s.g->screen_image();
  s.g->ClearSavedGraphics();
  EXPECT_EQ(s.g->engine().saved_graphics().count, 0);
  EXPECT_EQ(s.g->engine().saved_graphics().polygon_count, 0);
  EXPECT_TRUE(s.g->engine().chart_drawn());
  EXPECT_EQ(s.g->screen_image(), plain);
}

TEST(GraphOverlays, PolygonWithARepeatedCornerIsReplayedWithAllItsCorners) {
  void* module = ::dlopen(QELMATH_SO_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << ::dlerror();
  ASSERT_TRUE(kestrine::qelmath::bind_qelmath_calls(module));
  ChartEngine e;
  FakeSurface s;
  e.setXAxisMin(0);
  e.setXAxisMax(10);
  e.setYAxisMin(0);
  e.setYAxisMax(10);
  e.RegisterData(rows_array({{0, 1, 9}, {-2, 1, 1}}));
  e.DisplayChart(s);
  // The second corner repeats the first: the edge table keeps one edge less.
  e.DrawPolygon(4, {2, 2, 8, 8}, {2, 2, 2, 8}, 0xFF, -1, 1);
  kestrine::qelmath::unbind_qelmath_calls();
  ::dlclose(module);
  EXPECT_EQ(e.saved_graphics().items[1].poly.num_corn, 3);
  s.picture.calls.clear();
  e.DrawGraphics(s);
  const auto polys = s.picture.of_kind(CanvasCall::Polygon);
  ASSERT_EQ(polys.size(), 1u);
  ASSERT_EQ(polys[0].points.size(), 4u);
  EXPECT_EQ(polys[0].points[3], e.to_device(8 * e.XAxisScale() + e.plot_area()[0],
                                            8 * e.YAxisScale() + e.plot_area()[2]));
}

TEST(GraphOverlays, SuspendedListRecordsAndReplaysNothing) {
  ShownGrapher s;
  show_chart(s);
  s.g->DrawLine(5, 0, 5, 10, 0xFF, 1);
  const QImage with_line = (s.g->RefreshGraph(0), s.g->screen_image());
  s.g->engine().suspend_saved_graphics();
  s.g->DrawLine(1, 0, 1, 10, 0xFF, 1);
  s.g->RefreshGraph(0);
  EXPECT_NE(s.g->screen_image(), with_line);
  s.g->engine().resume_saved_graphics();
  EXPECT_EQ(s.g->engine().saved_graphics().count, 1);
  s.g->RefreshGraph(0);
  EXPECT_EQ(s.g->screen_image(), with_line);
}

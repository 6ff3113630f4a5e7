// Pixels of a displayed chart on the offscreen platform at 96 dots per inch: series
// colours on the line, the background inside a gap, the base row of a bar, and the
// highlight drawn and erased by drawing it twice.
#include "engine_test_support.h"
#include "qelplot/grapher.h"
#include "widget_test_support.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWindow>

using namespace qel;
using qel::testing::rows_array;
using qel::testing::wait_until;

using Shown = qel::testing::ShownGrapher;

TEST(GrapherPixels, LinesGapsAndBars) {
  Shown s;
  // Series 1 black, series 2 red; series 2 has a gap at x = 6.
  s.g->RegisterData(
      rows_array({{0, 1, 3, 5, 6, 7, 9}, {-2, 2, 2, 2, 2, 2, 2}, {-2, 8, 8, 8, -999, 8, 8}}));
  s.g->DisplayChart();
  EXPECT_TRUE(s.g->HasPlotDefined());
  ASSERT_EQ(s.g->screen_image().size(), QSize(300, 200));
  EXPECT_EQ(s.pixel(s.device(2, 2)), qRgb(0, 0, 0));
  EXPECT_EQ(s.pixel(s.device(4, 8)), qRgb(255, 0, 0));
  EXPECT_EQ(s.pixel(s.device(6, 8)), qRgb(255, 255, 255));    // inside the gap
  EXPECT_EQ(s.pixel(s.device(6.5, 8)), qRgb(255, 255, 255));  // no line out of it either
  EXPECT_EQ(s.pixel(s.device(8, 8)), qRgb(255, 0, 0));
  EXPECT_EQ(s.pixel(s.device(4, 5)), qRgb(255, 255, 255));

  s.g->setChartType(chart::Bar);
  s.g->SetSeriesOptions(1, 1, 0xFF0000);  // blue (0x00BBGGRR)
  s.g->DisplayChart();
  // Between x 6 and 7 only series 1 has a bar (series 2 has none next to its gap).
  const QPoint base = s.device(6.5, 0);
  EXPECT_EQ(base.y(), 199);  // the bottom row of the picture
  EXPECT_EQ(s.pixel(base), qRgb(0, 0, 255));
  EXPECT_EQ(s.pixel(s.device(6.5, 1)), qRgb(0, 0, 255));
  EXPECT_EQ(s.pixel(s.device(6.5, 5)), qRgb(255, 255, 255));
  EXPECT_EQ(s.pixel(s.device(4, 5)), qRgb(255, 0, 0));
}

TEST(GrapherPixels, HighlightIsDrawnOnThePictureOnly) {
  Shown s;
  s.g->RegisterData(rows_array({{0, 2, 5, 8}, {-2, 5, 5, 5}}));
  s.g->engine().highlight_point(1, 1, 2);
  s.g->DisplayChart();
  const QPoint c = s.device(5, 5);
  double px = 0, py = 0;
  int code = 0;
  s.g->engine().axis_to_plot(5, 5, px, py, code);
  // The square's left side (200 twips across), away from the black series line.
  const int left = s.g->engine().to_device(px - 100, py).x();
  EXPECT_NEAR(c.x() - left, 200 / 15.0 / 2, 1);
  const QPoint side(left, c.y() - 3);
  EXPECT_EQ(s.pixel(side), qRgb(0, 0, 0));
  EXPECT_EQ(s.g->back_buffer().pixel(side), qRgb(255, 255, 255));
  // Re-showing without the highlight brings the back buffer's pixels back.
  s.g->engine().Clear();
  s.g->RefreshGraph(1);
  EXPECT_EQ(s.pixel(side), qRgb(255, 255, 255));
}

// A graph drawn by a show or resize handler of its window lets no events run before the
// window is on screen (a deferred delete run then could free a child the show still
// walks); once it is shown, drawing lets them run as before.
TEST(GrapherPixels, EventsRunDuringADrawOnlyOnceTheWindowIsShown) {
  QWidget host;
  auto* g = new Grapher(&host, Grapher::Variant::Library);
  g->setGeometry(0, 0, 300, 200);
  g->RegisterData(rows_array({{0, 2, 5, 8}, {-2, 5, 5, 5}}));
  bool ran = false;
  QTimer::singleShot(0, &host, [&] { ran = true; });
  g->DisplayChart();
  g->RefreshGraph(1);
  EXPECT_FALSE(ran);

  host.show();
  wait_until([&] { return host.windowHandle() && host.windowHandle()->isVisible(); });
  ran = false;
  QTimer::singleShot(0, &host, [&] { ran = true; });
  g->RefreshGraph(1);
  EXPECT_TRUE(ran);
}

// Overlay items as pixels: markers at the window's edge, letter and symbol indices,
// polygons with and without border or fill, poly-lines that leave the window, painting
// order after a redraw, the not-XOR selection box, sizes in pixels on any grid, and when
// the picture or the overlay buffer receives a drawing.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/geometry_routines.h"
#include "qelgrid/viewer/overlay/overlay_drawing.h"
#include "viewer_picture_fixture.h"
#include "viewer_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

using qelgrid::testing::changed_pixels;
using qelgrid::testing::painted_bounds;
using qelgrid::testing::painted_pixels;
using qelgrid::testing::show_plain_window;

constexpr int32_t kRedBgr = 0x0000FF, kGreenBgr = 0x00FF00, kBlueBgr = 0xFF0000;
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);

class ViewerOverlayDrawingTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  // Window 0..100 by 0..50 on 400 x 200 pixels: pixel (4x, 200 - 4y).
  void SetUp() override { show_plain_window(v, {0, 100, 0, 50}, 400, 200); }

  qint32 marker(double x, double y, int32_t index, int32_t colour = kRedBgr) {
    int32_t can_select = 1;
    return v.DrawMarkerD(x, y, index, colour, can_select);
  }
  const QImage& surface() { return v.buffers().drawing_surface(); }
  // Shows the list again over a clean copy of the view.
  void redraw() { v.setDoUpdates(true); }

  GridViewer v;
};

TEST_F(ViewerOverlayDrawingTest, MarkerCentreMustLieInTheWindowWithinItsTolerance) {
  struct Case {
    double x;
    bool painted;
  };
  for (const Case c :
       {Case{-0.0005, true}, Case{-0.002, false}, Case{100.0005, true}, Case{100.002, false}}) {
    SCOPED_TRACE(c.x);
    v.DeleteGraphics();
    marker(c.x, 25, 1);
    EXPECT_EQ(painted_pixels(surface()) > 0, c.painted);
  }
}

TEST_F(ViewerOverlayDrawingTest, MarkerIndicesPaintLettersSymbolsOrNothing) {
  std::vector<QImage> images;
  for (int32_t index : {-1, -26, 1, 2, 3, 4, 5, 6, 7}) {
    SCOPED_TRACE(index);
    v.DeleteGraphics();
    marker(50, 25, index);
    const QImage& img = surface();
    EXPECT_GT(painted_pixels(img), 0);
    // Every painted pixel is the marker's colour, blended with white at most.
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor c(img.pixel(x, y));
        if (c.rgb() != kWhite) {
          EXPECT_EQ(c.red(), 255);
          EXPECT_EQ(c.green(), c.blue());
        }
      }
    images.push_back(img.copy());
  }
  EXPECT_NE(images[0], images[1]);  // "A" and "Z"
  for (int32_t index : {0, 8, -27}) {
    SCOPED_TRACE(index);
    v.DeleteGraphics();
    marker(50, 25, index);
    EXPECT_EQ(painted_pixels(surface()), 0);
  }
}

TEST_F(ViewerOverlayDrawingTest, PolygonBorderAndFillAreEachLeftOutByANegativeColour) {
  // A square from (40, 10) to (60, 40): pixels 160..240 by 40..160.
  struct Case {
    const char* name;
    int32_t border, fill;
    QRgb inside, edge;
  };
  const Case cases[] = {
      {"fill only", -1, kRedBgr, kRed, kRed},
      {"outline only", kRedBgr, -1, kWhite, kRed},
      {"neither", -1, -1, kWhite, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v.DeleteGraphics();
    HostDoubleArray xs({40.0, 60.0, 60.0, 40.0}), ys({10.0, 10.0, 40.0, 40.0});
    int32_t np = 4, border = c.border, fill = c.fill, width = 1, can_select = 1;
    EXPECT_EQ(v.DrawPolygonD(np, xs, ys, border, fill, width, can_select), 1);
    const QImage& img = surface();
    EXPECT_EQ(img.pixel(200, 100), c.inside);
    EXPECT_EQ(img.pixel(200, 40), c.edge);
    EXPECT_EQ(img.pixel(160, 100), c.edge);
    EXPECT_EQ(img.pixel(150, 100), kWhite);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb p = img.pixel(x, y);
        EXPECT_TRUE(p == kWhite || p == kRed) << x << "," << y;
      }
  }
}

TEST_F(ViewerOverlayDrawingTest, PolyLineThatLeavesAndReentersStartsANewStroke) {
  // Out through the top edge at x 25, back in at x 45; the edge between stays clean.
  HostDoubleArray xs({20.0, 30.0, 40.0, 50.0}), ys({40.0, 60.0, 60.0, 40.0});
  int32_t np = 4, colour = kRedBgr, width = 1, can_select = 1;
  v.DrawPolyLineD(np, xs, ys, colour, width, can_select);
  const QImage& img = surface();
  EXPECT_EQ(img.pixel(80, 39), kRed);   // from (20, 40)
  EXPECT_EQ(img.pixel(199, 39), kRed);  // to (50, 40)
  EXPECT_EQ(img.pixel(100, 0), kRed);   // where it leaves
  EXPECT_EQ(img.pixel(180, 0), kRed);   // where it comes back
  for (int x = 110; x <= 170; ++x) EXPECT_EQ(img.pixel(x, 0), kWhite) << x;
  // A poly-line wholly beside the window paints nothing.
  v.DeleteGraphics();
  HostDoubleArray far_x({200.0, 300.0}), far_y({10.0, 20.0});
  np = 2;
  EXPECT_EQ(v.DrawPolyLineD(np, far_x, far_y, colour, width, can_select), 1);
  EXPECT_EQ(painted_pixels(surface()), 0);
}

TEST_F(ViewerOverlayDrawingTest, SegmentIsPaintedFromItsInsideEndToTheEdge) {
  int32_t colour = kRedBgr, width = 1, can_select = 1;
  double x1 = 50, y1 = 25, x2 = 150, y2 = 25;
  v.DrawLineD(x1, y1, x2, y2, colour, width, can_select);
  EXPECT_EQ(painted_bounds(surface()), QRect(200, 100, 200, 1));
  v.DeleteGraphics();
  double a = 120, b = 10, c = 130, d = 40;
  v.DrawLineD(a, b, c, d, colour, width, can_select);
  EXPECT_EQ(painted_pixels(surface()), 0);
}

TEST_F(ViewerOverlayDrawingTest, ReusedLowNumberIsPaintedBeneathHigherOnesAtTheRedraw) {
  marker(50, 25, 1, kRedBgr);
  marker(50, 25, 1, kBlueBgr);
  int32_t first = 1;
  v.DeleteGraphicsItem(first);
  ASSERT_EQ(v.buffers().picture().pixel(200, 100), qRgb(0, 0, 255));
  EXPECT_EQ(marker(50, 25, 1, kGreenBgr), 1);
  // Drawn on top when it is made (straight onto the picture after the redraw) ...
  EXPECT_EQ(v.buffers().picture().pixel(200, 100), qRgb(0, 255, 0));
  // ... and beneath item 2 once the list is drawn again in number order.
  redraw();
  EXPECT_EQ(v.buffers().picture().pixel(200, 100), qRgb(0, 0, 255));
}

TEST_F(ViewerOverlayDrawingTest, SelectionBoxOutlineIsInvertedOnceAndRemovedByASecondDraw) {
  marker(10, 10, 1);
  redraw();
  ASSERT_TRUE(v.buffers().drawing_on_picture());
  QImage& picture = v.buffers().picture();
  const QImage before = picture.copy();
  double x = 50, y = 25;  // pixel (200, 100)
  int32_t half = 8;
  v.draw_box(x, y, half);
  // The outline of 16 x 16 pixels from (193, 93) to (208, 108), each pixel once.
  EXPECT_EQ(changed_pixels(picture, before), 60);
  for (QPoint p : {QPoint(193, 93), QPoint(208, 93), QPoint(208, 108), QPoint(193, 108),
                   QPoint(200, 93), QPoint(193, 100)})
    EXPECT_EQ(picture.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
  EXPECT_EQ(picture.pixel(200, 100), kWhite);
  EXPECT_EQ(picture.pixel(192, 93), kWhite);
  v.draw_box(x, y, half);
  EXPECT_EQ(picture, before);
}

TEST_F(ViewerOverlayDrawingTest, WithUpdatesOffMovesAndDeletionsLeaveThePicture) {
  marker(10, 10, 1);
  marker(20, 20, 1);
  redraw();
  const QImage before = v.buffers().picture().copy();
  v.setDoUpdates(false);
  int32_t item = 1, index = 0;
  double x = 80, y = 40;
  v.MoveGraphicsItemD(item, index, x, y);
  int32_t second = 2;
  v.DeleteGraphicsItem(second);
  EXPECT_EQ(v.buffers().picture(), before);
  EXPECT_EQ(v.overlay_section().list.markers.at(1).X, 80);
  EXPECT_FALSE(v.overlay_section().list.is_live(2));
  v.setDoUpdates(true);
  EXPECT_NE(v.buffers().picture(), before);
  EXPECT_EQ(v.buffers().picture().pixel(320, 40), kRed);
}

TEST_F(ViewerOverlayDrawingTest, TextAndMarkersKeepTheirPixelSizeOnAnyGrid) {
  // A metre grid at about 12 m a pixel, a degree grid at 0.0001 degrees a pixel, and the
  // first zoomed in twice.
  struct Case {
    const char* name;
    DisplayLimits window;
  };
  const Case cases[] = {
      {"10 km metre grid", {500000, 504800, 7000000, 7002400}},
      {"degree grid", {150.0, 150.04, -30.0, -29.98}},
      {"zoomed in", {501200, 503600, 7000600, 7001800}},
  };
  std::vector<QRect> markers, stars, texts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show_plain_window(v, c.window, 400, 200);
    v.DeleteGraphics();
    const double cx = (c.window[0] + c.window[1]) / 2, cy = (c.window[2] + c.window[3]) / 2;
    marker(cx, cy, 1);
    markers.push_back(painted_bounds(surface()));
    v.DeleteGraphics();
    marker(cx, cy, 5);
    stars.push_back(painted_bounds(surface()));
    v.DeleteGraphics();
    float angle = 0, size = 10;
    int32_t colour = kRedBgr, can_select = 1;
    QString s = QStringLiteral("HHH");
    double x = cx, y = cy;
    v.DrawTextD(x, y, angle, size, colour, s, can_select);
    texts.push_back(painted_bounds(surface()));
  }
  for (const QRect& m : markers) EXPECT_EQ(m.size(), QSize(11, 11));  // MarkerSize 5
  // The star's arms reach one pixel further right and up, not one grid unit.
  EXPECT_LE(stars[0].width(), 13);
  EXPECT_LE(stars[0].height(), 13);
  for (const QRect& s : stars) EXPECT_EQ(s.size(), stars[0].size());
  // A 10-point capital is a little under 10 x 96 / 72 pixels high.
  EXPECT_GE(texts[0].height(), 7);
  EXPECT_LE(texts[0].height(), 14);
  for (const QRect& t : texts) EXPECT_EQ(t.size(), texts[0].size());
}

TEST_F(ViewerOverlayDrawingTest, DrawingSurfaceAndDeferredRepaintFollowTheBuffers) {
  int64_t now = 0;
  v.set_timer_clock([&now] { return now; });
  // After a reset that made the buffer: drawings go into it and reach the picture 20 ms
  // after the last one.
  EXPECT_FALSE(v.buffers().drawing_on_picture());
  EXPECT_FALSE(v.buffers().repaint_suppressed);
  marker(50, 25, 1);
  EXPECT_EQ(painted_pixels(v.buffers().picture()), 0);
  EXPECT_TRUE(v.repaint_timer_active());
  now = 20;
  v.run_due_timers();
  EXPECT_EQ(v.buffers().picture().pixel(200, 100), kRed);
  // After a full redraw: the picture is the surface, no repaint is asked for.
  redraw();
  EXPECT_TRUE(v.buffers().drawing_on_picture());
  EXPECT_TRUE(v.buffers().repaint_suppressed);
  marker(10, 10, 1);
  EXPECT_EQ(v.buffers().picture().pixel(40, 160), kRed);
  EXPECT_FALSE(v.repaint_timer_active());
  EXPECT_EQ(v.buffers().overlay().pixel(40, 160), kWhite);
  // A reset of an existing buffer keeps the flag; a release clears it.
  v.reset_overlay_buffer();
  EXPECT_FALSE(v.buffers().drawing_on_picture());
  EXPECT_TRUE(v.buffers().repaint_suppressed);
  v.release_display_buffers();
  EXPECT_TRUE(v.buffers().drawing_on_picture());
  EXPECT_FALSE(v.buffers().repaint_suppressed);
}

TEST(ViewerWindowClipping, OutcodesKeepAToleranceOfAThousandth) {
  const WindowLimits w{0, 10, 0, 5};
  struct Case {
    double x, y;
    int32_t code;
  };
  for (const Case c : {Case{-0.0005, 5.0005, 0}, Case{-0.002, -0.002, 5}, Case{10.002, 5.002, 10},
                       Case{5, 2, 0}}) {
    EXPECT_EQ(window_outcode(c.x, c.y, w), c.code) << c.x << "," << c.y;
  }
}

TEST(ViewerWindowClipping, SegmentsAreClippedOrRefused) {
  const WindowLimits w{0, 10, 0, 5};
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    int32_t status;
    double ex1, ey1, ex2, ey2;
    bool start_moved, end_moved;
  };
  const Case cases[] = {
      {"through both sides", -10, 2, 20, 2, 0, 0, 2, 10, 2, true, true},
      {"inside", 1, 1, 9, 4, 0, 1, 1, 9, 4, false, false},
      {"left, from above to below", -1, 10, -1, -10, -1, 0, 0, 0, 0, false, false},
      {"left to above, missing the corner", -5, 3, 3, 20, -1, 0, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    bool start_moved = false, end_moved = false;
    EXPECT_EQ(clip_line_to_window(x1, y1, x2, y2, w, start_moved, end_moved), c.status);
    if (c.status != 0) continue;
    EXPECT_DOUBLE_EQ(x1, c.ex1);
    EXPECT_DOUBLE_EQ(y1, c.ey1);
    EXPECT_DOUBLE_EQ(x2, c.ex2);
    EXPECT_DOUBLE_EQ(y2, c.ey2);
    EXPECT_EQ(start_moved, c.start_moved);
    EXPECT_EQ(end_moved, c.end_moved);
  }
}

}  // namespace
}  // namespace qelgrid::viewer

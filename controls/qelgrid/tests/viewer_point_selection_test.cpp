// The select-mode pick of an overlay point at a press: the nearest selectable candidate,
// the 4-pixel square, the box moved from the old point to the new, the event and the
// status bar, and coordinates held in double precision on a map grid at high zoom.
#include "qelgrid/viewer/grid_viewer.h"

#include "viewer_cursor_double.h"
#include "viewer_picture_fixture.h"
#include "viewer_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qelgrid::viewer {
namespace {

using qelgrid::testing::changed_pixels;
using qelgrid::testing::show_plain_window;
using Picks = std::vector<std::pair<qint32, qint32>>;

class ViewerPointSelectionTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  // Window 0..100 by 0..50 on 400 x 200 pixels: pixel (4x, 200 - 4y).
  void SetUp() override {
    show_plain_window(v, {0, 100, 0, 50}, 400, 200);
    v.state().grid_loaded = true;
  }
  qint32 marker(double x, double y, int32_t can_select = 1) {
    int32_t index = 2, colour = 0x0000FF;
    return v.DrawMarkerD(x, y, index, colour, can_select);
  }
  qint32 poly_line(std::vector<double> xs, std::vector<double> ys) {
    int32_t np = static_cast<int32_t>(xs.size()), colour = 0x0000FF, width = 1, can_select = 1;
    HostDoubleArray hx(std::move(xs)), hy(std::move(ys));
    return v.DrawPolyLineD(np, hx, hy, colour, width, can_select);
  }
  std::string panel(int n) const { return v.state().status_panels[static_cast<size_t>(n - 1)]; }
  // Presses at pixel (x, y) and releases there.
  void click(qint16 button, float x, float y) {
    v.picture_mouse_down(button, 0, x, y);
    v.picture_mouse_up(button, 0, x, y);
  }

  qelgrid::testing::RecordingCursorViewer v;
};

TEST_F(ViewerPointSelectionTest, NearestSelectableCandidateWithinFourPixels) {
  struct Case {
    const char* name;
    qint16 button;
    float x, y;
    Picks picked;
    bool drag_started;
  };
  // Items: 1 and 2 markers both at (50, 25), pixel (200, 100); 3 a poly-line whose second
  // vertex is (20, 40), pixel (80, 40); 4 a marker at (80, 10) that cannot be selected.
  const std::vector<Case> cases{
      {"the higher of two at one place", 1, 200, 100, {{2, -1}}, false},
      {"3 pixels off", 2, 203, 97, {{2, -1}}, false},
      {"a poly vertex", 1, 81, 42, {{3, 2}}, false},
      {"5 pixels off", 1, 205, 100, {}, true},
      {"not selectable", 1, 320, 160, {}, true},
      {"the middle button picks nothing", 4, 200, 100, {}, false},
  };
  marker(50, 25);
  marker(50, 25);
  poly_line({10, 20, 30}, {10, 40, 10});
  marker(80, 10, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v.picked.clear();
    v.steps.clear();
    v.picture_mouse_down(c.button, 0, c.x, c.y);
    EXPECT_EQ(v.picked, c.picked);
    EXPECT_EQ(v.steps.size(), c.drag_started ? 1u : 0u) << "a pick ends the press";
    EXPECT_EQ(!v.steps.empty() && v.steps[0].rfind("start_drag", 0) == 0, c.drag_started);
    v.picture_mouse_up(c.button, 0, c.x, c.y);
    if (!c.picked.empty()) {
      EXPECT_EQ(panel(4), std::to_string(c.picked[0].first));
      EXPECT_EQ(panel(5), std::to_string(c.picked[0].second));
      EXPECT_EQ(panel(6), std::string());
      int32_t item = 0, index = 0;
      EXPECT_TRUE(v.SelectPoint(item, index));
      EXPECT_EQ((std::pair<qint32, qint32>{item, index}), c.picked[0]);
    }
  }
}

TEST_F(ViewerPointSelectionTest, OldBoxGoesBeforeTheNewOneIsDrawn) {
  marker(20, 20);        // pixel (80, 120)
  marker(70, 30);        // pixel (280, 80)
  v.setDoUpdates(true);  // the list drawn, the picture the surface
  const QImage clean = v.buffers().picture().copy();
  click(1, 80, 120);
  const QImage first = v.buffers().picture().copy();
  EXPECT_EQ(changed_pixels(first, clean), 60);
  EXPECT_EQ(first.pixel(73, 113), qRgb(0, 0, 0));  // a corner of the first box
  click(1, 280, 80);
  const QImage& second = v.buffers().picture();
  EXPECT_EQ(second.pixel(73, 113), clean.pixel(73, 113));
  EXPECT_EQ(second.pixel(273, 73), qRgb(0, 0, 0));
  EXPECT_EQ(changed_pixels(second, clean), 60);
  EXPECT_EQ(v.picked, (Picks{{1, -1}, {2, -1}}));
}

TEST_F(ViewerPointSelectionTest, ReplayedPressNeverPicks) {
  marker(50, 25);
  enumViewerEvent down = MouseDown;
  qint16 button = 1;
  double zoom = 1, x = 50, y = 25, a = 0, b = 0, c = 0, d = 0;
  qint32 ierr = 9;
  v.setViewerSettingsD(down, button, zoom, x, y, a, b, c, d, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(v.picked.empty());
  EXPECT_EQ(v.steps, std::vector<std::string>{"start_drag 0 1 200 100"});
}

TEST_F(ViewerPointSelectionTest, MapCoordinatesAtHighZoomKeepThePointWhereItIs) {
  // 0.0001 metres a pixel at 5 000 000 m east: a single-precision x would move the point
  // by up to 0.25 m, thousands of pixels.
  const double x0 = 5000000, y0 = 7000000;
  show_plain_window(v, {x0, x0 + 0.04, y0, y0 + 0.02}, 400, 200);
  const double px = x0 + 0.01234, py = y0 + 0.01;  // pixel (123.4, 100)
  marker(px, py);
  click(1, 123, 100);
  ASSERT_EQ(v.picked, (Picks{{1, -1}}));
  EXPECT_EQ(v.overlay_section().selection.selected_point, (std::array<double, 2>{px, py}));
  // The box stands around pixel 123.
  const QImage& surface = v.buffers().drawing_surface();
  EXPECT_EQ(surface.pixel(116, 93), qRgb(0, 0, 0));
  EXPECT_EQ(surface.pixel(131, 108), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace qelgrid::viewer

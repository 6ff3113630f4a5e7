// Zoom, pan and overview pan on a real viewer: the zoom a click or box gives and where it
// centres, the cap, the select mode's drags, the pan's live view with the overlay drawn at
// its end, and the overview pan with the middle button; plus their arithmetic alone.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/cursor/zoom_pan_steps.h"
#include "viewer_mouse_steps_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

using qelgrid::testing::MouseStepsTest;

class ViewerZoomPanTest : public MouseStepsTest {
 protected:
  static constexpr QRgb kMarkerRed = 0xFFFF0000u;
  static constexpr double kMarkerX = 1050, kMarkerY = 525;
  void zoom_to(double z, double x, double y) { v.set_zoom_window(z, x, y); }
  // A red marker of the overlay at (1050, 525), on the picture.
  void add_marker() {
    double x = kMarkerX, y = kMarkerY;
    int32_t index = 1, colour = 0x0000FF, can_select = 0;
    v.DrawMarkerD(x, y, index, colour, can_select);
    v.repaint_picture();
  }
  QPoint marker_pixel() const {
    const GridViewerState& s = v.state();
    return {static_cast<int>(std::lround((kMarkerX - s.display_window[0]) / s.units_per_pixel)),
            static_cast<int>(std::lround((s.display_window[3] - kMarkerY) / s.units_per_pixel))};
  }
};

TEST_F(ViewerZoomPanTest, ClicksAndBoxesZoomAboutWhereTheyWere) {
  struct Case {
    const char* name;
    int32_t tool;  // the tool bar's code
    double zoom;   // the zoom before, about the grid's centre
    qint16 button;
    QPoint from;
    std::vector<QPoint> path;
    double zoom_after, centre_x, centre_y;
  };
  const std::vector<Case> cases{
      {"zoom in, a click doubles", 4, 1, 1, {100, 60}, {}, 2, 1024.5, 534.5},
      {"zoom in, 8 pixels is a click", 4, 1, 1, {100, 60}, {{108, 80}}, 2, 1025.5, 532},
      {"zoom in, the box fills the window",
       4,
       1,
       1,
       {100, 50},
       {{150, 80}, {200, 100}},
       4,
       1037,
       530.75},
      {"zoom in, a box held at 100",
       4,
       30,
       1,
       {200, 100},
       {{210, 110}},
       100,
       1049.5 + 5 * kUpp / 30,
       524.5 - 5 * kUpp / 30},
      {"zoom in, the middle button clicks", 4, 1, 4, {100, 60}, {{140, 80}}, 2, 1029.5, 532},
      {"select, a small left drag zooms nothing",
       3,
       1,
       1,
       {100, 60},
       {{104, 64}},
       1,
       1049.5,
       524.5},
      {"select, a left drag zooms in",
       3,
       1,
       1,
       {100, 50},
       {{150, 80}, {200, 100}},
       4,
       1037,
       530.75},
      {"zoom out, a click halves", 5, 4, 1, {200, 100}, {}, 2, 1049.5, 524.5},
      {"zoom out, a click at 2 shows everything", 5, 2, 1, {50, 50}, {}, 1, 1049.5, 524.5},
      {"zoom out, a click at 1.5 too", 5, 1.5, 1, {50, 50}, {}, 1, 1049.5, 524.5},
      {"zoom out, a box", 5, 4, 1, {100, 50}, {{300, 100}}, 2, 1049.5, 526.0625},
      {"zoom out, a box to 1 or less", 5, 1.2, 1, {50, 50}, {{350, 150}}, 1, 1049.5, 524.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zoom_to(1, 0, 0);
    if (c.zoom > 1) zoom_to(c.zoom, 1049.5, 524.5);
    v.toolbar_button_click(c.tool);
    const DisplayLimits before = v.state().display_window;
    v.events.clear();
    drag(c.button, c.from, c.path);
    const GridViewerState& s = v.state();
    EXPECT_DOUBLE_EQ(s.zoom_scale, c.zoom_after);
    if (c.zoom_after > 1 && c.zoom_after != c.zoom) {
      // About the middle of the box, or of the click.
      EXPECT_NEAR(s.view_centre_x, c.centre_x, 1e-9);
      EXPECT_NEAR(s.view_centre_y, c.centre_y, 1e-9);
      const DisplayLimits want = zoomed_window(c.zoom_after, c.centre_x, c.centre_y);
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(s.display_window[i], want[i], 1e-9) << i;
    } else if (c.zoom_after == 1) {
      EXPECT_EQ(s.display_window, kFull);
    } else {
      EXPECT_EQ(s.display_window, before);
    }
    // The select mode's drag returns to select mode; the tools stay.
    EXPECT_EQ(v.cursor_section().mode, c.tool == 3
                                           ? CursorModeSelect
                                           : (c.tool == 4 ? CursorModeZoomin : CursorModeZoomout));
    // The host hears of the release with the zoom and window it left.
    ASSERT_FALSE(v.events.empty());
    EXPECT_EQ(v.events.back().event, MouseUp);
    EXPECT_EQ(v.events.back().zoom, s.zoom_scale);
    EXPECT_EQ(v.events.back().window, s.display_window);
    // The view is drawn for the window it shows.
    EXPECT_EQ(shown().pixel(201, 101), cell_under(201, 101));
  }
}

TEST_F(ViewerZoomPanTest, PanShowsTheImageLiveAndTheOverlayAtTheEnd) {
  zoom_to(2, 1049.5, 524.5);
  add_marker();
  ASSERT_EQ(shown().pixel(204, 96), kMarkerRed);
  v.toolbar_button_click(6);
  const DisplayLimits start = v.state().display_window;
  const QImage view_before = v.buffers().view().copy();

  hover({200, 100});
  v.picture_mouse_down(1, 0, 200, 100);
  v.picture_mouse_move(1, 0, 210, 100);
  // The first move shifts the window but draws nothing.
  const double upp = v.state().units_per_pixel;
  EXPECT_EQ(v.state().display_window,
            (DisplayLimits{start[0] - 10 * upp, start[1] - 10 * upp, start[2], start[3]}));
  EXPECT_EQ(v.buffers().view(), view_before);
  // From the second move the image follows the mouse, without the overlay.
  v.picture_mouse_move(1, 0, 240, 80);
  const DisplayLimits moved{start[0] - 40 * upp, start[1] - 40 * upp, start[2] - 20 * upp,
                            start[3] - 20 * upp};
  EXPECT_EQ(v.state().display_window, moved);
  EXPECT_EQ(shown().pixel(150, 150), cell_under(150, 150));
  const QPoint marker = marker_pixel();
  EXPECT_EQ(marker, QPoint(244, 76));
  EXPECT_EQ(shown().pixel(marker), cell_under(marker.x(), marker.y()));
  v.picture_mouse_up(1, 0, 240, 80);
  EXPECT_EQ(v.state().display_window, moved);
  EXPECT_EQ(shown().pixel(marker), kMarkerRed) << "the marker at its new pixel";
  EXPECT_EQ(shown().pixel(150, 150), cell_under(150, 150));
  EXPECT_EQ(shown().pixel(232, 80), cell_under(232, 80)) << "the cross went at the end";
  EXPECT_EQ(v.state().zoom_scale, 2);
  EXPECT_EQ(v.cursor_section().mode, CursorModepan);
}

TEST_F(ViewerZoomPanTest, PansThatEndWithoutTheirViewDrawItAtTheRelease) {
  struct Case {
    const char* name;
    int32_t tool;
    qint16 button;
    std::vector<QPoint> path;
    double dx, dy;  // grid units the window moves
    bool redrawn;
  };
  const std::vector<Case> cases{
      {"one move", 6, 1, {{220, 100}}, -20 * kUpp / 2, 0, true},
      {"away and back", 6, 1, {{220, 100}, {230, 90}, {200, 100}}, 0, 0, true},
      {"a press and release", 6, 1, {}, 0, 0, false},
      {"select, a right click", 3, 2, {}, 0, 0, false},
      {"select, a right drag", 3, 2, {{190, 110}, {180, 120}}, 20 * kUpp / 2, 20 * kUpp / 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zoom_to(1, 0, 0);
    zoom_to(2, 1049.5, 524.5);
    v.DeleteGraphics();
    add_marker();
    v.toolbar_button_click(c.tool);
    const DisplayLimits start = v.state().display_window;
    hover({200, 100});
    const int64_t drawn = v.buffers().picture_generation();
    drag(c.button, {200, 100}, c.path);
    const GridViewerState& s = v.state();
    EXPECT_EQ(s.display_window,
              (DisplayLimits{start[0] + c.dx, start[1] + c.dx, start[2] + c.dy, start[3] + c.dy}));
    EXPECT_EQ(v.buffers().picture_generation() != drawn, c.redrawn);
    EXPECT_EQ(shown().pixel(50, 170), cell_under(50, 170));
    // The marker stands where its point now is.
    EXPECT_EQ(shown().pixel(marker_pixel()), kMarkerRed);
    EXPECT_EQ(v.cursor_section().mode, c.tool == 3 ? CursorModeSelect : CursorModepan);
  }
}

TEST_F(ViewerZoomPanTest, MiddleButtonPansInTheWholeGrid) {
  zoom_to(4, 1030, 530);
  const double zoomed_upp = v.state().units_per_pixel;
  hover({50, 40});
  v.picture_mouse_down(4, 0, 50, 40);
  GridViewerState& s = v.state();
  // The whole grid, with the former view as a 100 x 50 rectangle about pixel (122, 78),
  // where the system pointer was moved.
  EXPECT_EQ(v.cursor_section().mode, CursorOverViewPan);
  EXPECT_EQ(s.zoom_scale, 1);
  EXPECT_EQ(s.display_window, kFull);
  ASSERT_EQ(v.pointer_moves.size(), 1u);
  EXPECT_EQ(v.pointer_moves[0], (std::array<int32_t, 2>{122 - 50, 78 - 40}));
  EXPECT_EQ(v.cursor_section().drag_box_px, (std::array<float, 4>{72, 172, 53, 103}));
  EXPECT_EQ(v.cursor_section().overview_rect_size, (std::array<double, 2>{100, 50}));
  const QImage& view = v.buffers().view();
  EXPECT_EQ(shown().pixel(122, 53), inverted(view.pixel(122, 53))) << "the rectangle's top";
  EXPECT_EQ(shown().pixel(72, 78), inverted(view.pixel(72, 78))) << "its left side";
  EXPECT_EQ(shown().pixel(122, 78), view.pixel(122, 78)) << "inside it";
  // Dragged by (20, -10) pixels from where the pointer now is, it follows the mouse;
  // released, the former zoom is shown about the rectangle's new centre.
  v.picture_mouse_move(4, 0, 132, 73);
  v.picture_mouse_move(4, 0, 142, 68);
  EXPECT_EQ(v.cursor_section().drag_box_px, (std::array<float, 4>{92, 192, 43, 93}));
  EXPECT_EQ(shown().pixel(72, 78), view.pixel(72, 78)) << "the old place is clean again";
  EXPECT_EQ(shown().pixel(92, 68), inverted(view.pixel(92, 68)));
  v.picture_mouse_up(4, 0, 142, 68);
  EXPECT_EQ(v.cursor_section().mode, CursorModeSelect);
  EXPECT_EQ(s.zoom_scale, 4);
  EXPECT_NEAR(s.view_centre_x, 1030 + 20 * kUpp, 1e-4);
  EXPECT_NEAR(s.view_centre_y, 530 + 10 * kUpp, 1e-4);
  EXPECT_DOUBLE_EQ(s.units_per_pixel, zoomed_upp);
  EXPECT_EQ(shown().pixel(201, 101), cell_under(201, 101));

  // Released where it was pressed: the same view again.
  v.pointer_moves.clear();
  const DisplayLimits before = s.display_window;
  v.picture_mouse_down(4, 0, 300, 20);
  v.picture_mouse_up(4, 0, 300, 20);
  EXPECT_EQ(s.zoom_scale, 4);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(s.display_window[i], before[i], 1e-4) << i;
  EXPECT_EQ(v.pointer_moves.size(), 1u);
}

TEST_F(ViewerZoomPanTest, OverviewPanNeedsAZoomAndTheSelectOrDigitiseMode) {
  struct Case {
    const char* name;
    int32_t tool;
    double zoom;
    bool replayed;
    bool overview;
    size_t pointer_moves;
  };
  const std::vector<Case> cases{
      {"select, zoomed", 3, 2, false, true, 1},
      {"digitise, zoomed", 9, 2, false, true, 1},
      {"a replay does not move the pointer", 3, 2, true, true, 0},
      {"select, the whole grid", 3, 1, false, false, 0},
      {"pan mode drags instead", 6, 2, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zoom_to(1, 0, 0);
    if (c.zoom > 1) zoom_to(c.zoom, 1040, 520);
    v.toolbar_button_click(c.tool);
    v.pointer_moves.clear();
    const DisplayLimits before = v.state().display_window;
    if (c.replayed) {
      enumViewerEvent e = MouseDown;
      qint16 b = 4;
      double z = v.state().zoom_scale, x = 1040, y = 520;
      DisplayLimits w = before;
      qint32 ierr = 9;
      v.setViewerSettingsD(e, b, z, x, y, w[0], w[1], w[2], w[3], ierr);
      EXPECT_EQ(ierr, 0);
    } else {
      v.picture_mouse_down(4, 0, 150, 100);
    }
    EXPECT_EQ(v.cursor_section().mode == CursorOverViewPan, c.overview);
    EXPECT_EQ(v.state().display_window == kFull, c.overview || c.zoom == 1);
    EXPECT_EQ(v.pointer_moves.size(), c.pointer_moves);
    v.picture_mouse_up(4, 0, 150, 100);
    if (c.overview) {
      EXPECT_EQ(v.state().zoom_scale, c.zoom);
    } else {
      EXPECT_EQ(v.state().display_window, before);
    }
  }
}

TEST(ViewerZoomPanSteps, ZoomEndsAsTheirBoxOrClickSays) {
  struct Case {
    const char* name;
    ZoomEnd end;
    std::optional<double> zoom;
  };
  // A window of 100 by 50 units.
  const auto box = [](bool in, double zoom, double wpx, double hpx, double w, double h,
                      bool select = false) {
    ZoomEnd e;
    e.zoom_in = in;
    e.select_drag = select;
    e.zoom = zoom;
    e.box_width_px = wpx;
    e.box_height_px = hpx;
    e.box_width = w;
    e.box_height = h;
    e.window_width = 100;
    e.window_height = 50;
    return e;
  };
  const std::vector<Case> cases{
      {"in, by the narrower fit", box(true, 1, 40, 9, 20, 5), 5},
      {"in, 9 by -9 pixels is a box", box(true, 2, 9, -9, 10, 10), 10},
      {"in, 8 pixels high is a click", box(true, 3, 100, 8, 50, 4), 6},
      {"in, capped", box(true, 20, 10, 10, 1, 1), 100},
      {"in, a click after a select drag", box(true, 3, 2, 2, 1, 1, true), std::nullopt},
      {"out, by the wider fit", box(false, 8, 40, 20, 50, 10), 4},
      {"out, a click above 2", box(false, 3, 0, 0, 0, 0), 1.5},
      {"out, a click at 2", box(false, 2, 0, 0, 0, 0), 1},
      {"in, a box without grid extent", box(true, 2, 20, 20, 0, 0), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(zoom_end_scale(c.end), c.zoom) << c.name;
}

TEST(ViewerZoomPanSteps, OverviewRectangleStandsForTheFormerWindow) {
  const std::array<double, 4> full{0, 400, 0, 200}, former{100, 200, 50, 100};
  const OverviewStart start = overview_start(former, full, 800, 400);
  EXPECT_EQ(start.px, 300);
  EXPECT_EQ(start.py, 250);
  EXPECT_EQ(start.rect_size, (std::array<double, 2>{200, 100}));
  const std::array<float, 4> rect = overview_rectangle(former, full, 0.5, start.rect_size);
  EXPECT_EQ(rect, (std::array<float, 4>{200, 400, 200, 300}));
  EXPECT_EQ(overview_end_centre(rect, full, 0.5), (std::array<double, 2>{150, 75}));
  EXPECT_EQ(panned_window(former, 10, -4, 0.5), (std::array<double, 4>{95, 195, 48, 98}));
}

}  // namespace
}  // namespace qelgrid::viewer

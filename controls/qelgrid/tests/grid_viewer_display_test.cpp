// The grid viewer's view: drawing through its buffers, the double click, the layout on
// resize and the two timers, on a real control with a rendered grid image.
#include "qelgrid/viewer/grid_viewer.h"

#include "viewer_display_grid.h"
#include "viewer_test_support.h"

#include "desktop/desktop.h"
#include "qelgrid/viewer/display/view_geometry.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

using qelgrid::testing::display_cell_colour;
using qelgrid::testing::kDispX0;
using qelgrid::testing::kDispY0;

// A viewer whose grid rendering is only counted, or fails when asked to.
class DisplayTestViewer : public GridViewer {
 public:
  qint32 LoadGrid(bool& doReload) override {
    reloads.push_back(doReload);
    if (fail_load) throw std::runtime_error("render failed");
    return 0;
  }
  std::vector<bool> reloads;
  bool fail_load = false;
};

class GridViewerDisplayTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  // The grid of viewer_display_grid.h; the picture is width x height pixels when given,
  // else the control's own.
  void load_display_grid(GridViewer& v, int width = 0, int height = 0) {
    qelgrid::testing::load_display_grid(v, home(), width, height);
  }
  // The grid loaded into a control first laid out at 800 x 400 pixels.
  void load_laid_out_grid(GridViewer& v) {
    v.resize(800, 400);
    v.layout_viewer();
    load_display_grid(v);
  }
};

TEST_F(GridViewerDisplayTest, TwipsAreFifteenToThePixel) {
  EXPECT_EQ(kestrine::desktop::twips_per_pixel(kestrine::desktop::current_screen().info().dpi_x),
            15);
}

TEST_F(GridViewerDisplayTest, FreshGridFillsTheBandBetweenWhiteMargins) {
  DisplayTestViewer v;
  load_display_grid(v, 400, 400);
  v.draw_view_image();
  const QImage& pic = v.buffers().picture();
  ASSERT_EQ(pic.size(), QSize(400, 400));
  struct Probe {
    int x, y;
    QRgb want;
  };
  const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
  const Probe probes[] = {
      {200, 0, black},
      {200, 1, white},
      {200, 99, white},
      {200, 100, display_cell_colour(50, 49)},
      {200, 299, display_cell_colour(50, 0)},
      {200, 300, white},
      {200, 398, white},
      {200, 399, black},
      {2, 150, display_cell_colour(0, 37)},
      {397, 150, display_cell_colour(99, 37)},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(pic.pixel(p.x, p.y), p.want) << "pixel " << p.x << "," << p.y;
  EXPECT_EQ(v.buffers().view(), pic);
  EXPECT_EQ(v.buffers().overlay(), pic);
  const QImage& blank = v.buffers().blank();
  EXPECT_EQ(blank.pixel(0, 0), black);
  EXPECT_EQ(blank.pixel(399, 200), black);
  EXPECT_EQ(blank.pixel(200, 200), white);
  EXPECT_EQ(&v.buffers().drawing_surface(), &v.buffers().overlay());
}

TEST_F(GridViewerDisplayTest, ZoomedWindowStretchesWholeCellsPastTheEdges) {
  DisplayTestViewer v;
  load_display_grid(v, 400, 400);
  GridViewerState& s = v.state();
  s.units_per_pixel = 10.5 / 400;
  s.display_window = {kDispX0 + 10.2, kDispX0 + 20.7, kDispY0 + 10.2, kDispY0 + 20.7};
  v.draw_view_image();
  const QImage& pic = v.buffers().picture();
  EXPECT_EQ(pic.pixel(0, 200), display_cell_colour(10, 15));
  EXPECT_EQ(pic.pixel(399, 200), display_cell_colour(21, 15));
  EXPECT_EQ(pic.pixel(200, 0), display_cell_colour(15, 21));
  EXPECT_EQ(pic.pixel(200, 399), display_cell_colour(15, 10));
}

TEST_F(GridViewerDisplayTest, WindowsThatDrawNothingLeaveBuffersAndPicture) {
  struct Case {
    const char* name;
    DisplayLimits window;
    double units_per_pixel;
    bool updates;
  };
  const Case cases[] = {
      {"beside the grid", {kDispX0 + 200, kDispX0 + 300, kDispY0, kDispY0 + 100}, 0.25, true},
      {"equal limits", {kDispX0 + 5, kDispX0 + 5, kDispY0, kDispY0 + 10}, 0.25, true},
      {"under a pixel", {kDispX0 - 0.5, kDispX0 + 99.5, kDispY0 - 0.5, kDispY0 + 49.5}, 500, true},
      {"drawing switched off",
       {kDispX0 + 10, kDispX0 + 20, kDispY0 + 10, kDispY0 + 20},
       0.025,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayTestViewer v;
    load_display_grid(v, 400, 400);
    v.draw_view_image();
    const QImage picture = v.buffers().picture().copy();
    const QImage view = v.buffers().view().copy();
    v.state().display_window = c.window;
    v.state().units_per_pixel = c.units_per_pixel;
    v.setDoUpdates(c.updates);
    v.draw_view_image();
    EXPECT_EQ(v.buffers().picture(), picture);
    EXPECT_EQ(v.buffers().view(), view);
  }
}

TEST_F(GridViewerDisplayTest, RubberBandIsForgottenUnlessAProfileIsShown) {
  for (bool profile : {false, true}) {
    SCOPED_TRACE(profile ? "profile shown" : "no profile");
    DisplayTestViewer v;
    v.profile_section().shown = profile;
    v.cursor_section().rubber_band_kind = 2;
    v.cursor_section().rubber_band = {1, 2, 3, 4};
    v.profile_section().line_px = {5, 6, 7, 8};
    v.setDoUpdates(false);
    v.draw_view_image();
    EXPECT_EQ(v.cursor_section().rubber_band_kind, profile ? 2 : 0);
    EXPECT_EQ(v.cursor_section().rubber_band,
              (std::array<double, 4>{profile ? 1 : -99999.0, 2, profile ? 3 : -99999.0, 4}));
    EXPECT_EQ(v.profile_section().line_px,
              (std::array<double, 4>{profile ? 5 : -99999.0, 6, profile ? 7 : -99999.0, 8}));
  }
}

TEST_F(GridViewerDisplayTest, ReleaseFreesTheThreeBuffersAndTargetsThePicture) {
  DisplayTestViewer v;
  load_display_grid(v, 400, 400);
  v.draw_view_image();
  v.buffers().repaint_suppressed = true;
  v.release_display_buffers();
  EXPECT_TRUE(v.buffers().view().isNull());
  EXPECT_TRUE(v.buffers().blank().isNull());
  EXPECT_TRUE(v.buffers().overlay().isNull());
  EXPECT_FALSE(v.buffers().repaint_suppressed);
  EXPECT_EQ(&v.buffers().drawing_surface(), &v.buffers().picture());
  // The next drawing builds them again.
  v.draw_view_image();
  EXPECT_EQ(v.buffers().view().size(), QSize(400, 400));
}

TEST_F(GridViewerDisplayTest, DoubleClickReturnsToTheFullViewUnlessBusyOrEmpty) {
  struct Case {
    const char* name;
    bool loaded, busy, fail;
    bool returns;
  };
  const Case cases[] = {
      {"zoomed in", true, false, false, true},
      {"busy", true, true, false, false},
      {"nothing loaded", false, false, false, false},
      {"a step fails", true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayTestViewer v;
    load_display_grid(v, 400, 400);
    GridViewerState& s = v.state();
    const DisplayLimits full = s.full_view_window;
    const DisplayLimits zoomed{kDispX0 + 10, kDispX0 + 20, kDispY0 + 10, kDispY0 + 20};
    s.display_window = zoomed;
    s.zoom_scale = 4;
    v.cursor_section().mode = CursorModeZoomin;
    s.grid_loaded = c.loaded;
    s.action_in_progress = c.busy;
    if (c.fail) {
      // The repaint finds a new size and re-renders the forgotten bitmap, which fails.
      v.fail_load = true;
      s.bitmap_file.clear();
      v.display_section().recorded_width = 1;
    }
    v.zoom_to_full_view();
    EXPECT_EQ(s.action_in_progress, c.busy);
    if (c.returns) {
      EXPECT_EQ(s.zoom_scale, 1.0);
      EXPECT_EQ(v.cursor_section().mode, CursorModeSelect);
      EXPECT_DOUBLE_EQ(s.view_centre_x, (s.display_window[0] + s.display_window[1]) / 2);
      EXPECT_DOUBLE_EQ(s.view_centre_y, (s.display_window[2] + s.display_window[3]) / 2);
      if (!c.fail) {
        EXPECT_EQ(s.display_window, full);
      }
    } else {
      EXPECT_EQ(s.display_window, zoomed);
      EXPECT_EQ(s.zoom_scale, 4);
    }
    EXPECT_EQ(v.reloads.size(), c.fail ? 1u : 0u);
  }
}

TEST_F(GridViewerDisplayTest, PictureDoubleClickTellsTheHostInSelectModeOnly) {
  for (enmCursorMode mode : {CursorModeSelect, CursorModeZoomin}) {
    SCOPED_TRACE(static_cast<int>(mode));
    DisplayTestViewer v;
    load_display_grid(v, 400, 400);
    GridViewerState& s = v.state();
    const DisplayLimits zoomed{kDispX0 + 10, kDispX0 + 20, kDispY0 + 10, kDispY0 + 20};
    s.display_window = zoomed;
    s.zoom_scale = 4;
    v.cursor_section().mode = mode;
    std::vector<std::array<double, 7>> raised;
    QObject::connect(&v, &GridViewer::ViewerEventActionD,
                     [&raised](enumViewerEvent e, qint16 b, double zoom, double xp, double yp,
                               float, double x0, double x1, double, double) {
                       raised.push_back({double(e), double(b), zoom, xp, yp, x0, x1});
                     });
    auto* picture = v.findChild<QWidget*>(QStringLiteral("Picture_grid"));
    ASSERT_NE(picture, nullptr);
    QTest::mouseDClick(picture, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(s.action_in_progress);
    if (mode == CursorModeSelect) {
      ASSERT_EQ(raised.size(), 1u);
      const std::array<double, 7> want{
          double(MouseDblClick), 0, 1.0, s.view_centre_x, s.view_centre_y, s.full_view_window[0],
          s.full_view_window[1]};
      EXPECT_EQ(raised[0], want);
    } else {
      EXPECT_TRUE(raised.empty());
      EXPECT_EQ(s.display_window, zoomed);
    }
  }
}

TEST_F(GridViewerDisplayTest, SwitchingDrawingBackOnRedrawsAndClearingFreesTheBuffers) {
  DisplayTestViewer v;
  load_display_grid(v, 400, 400);
  v.setDoUpdates(false);
  EXPECT_TRUE(v.buffers().view().isNull());
  v.setDoUpdates(true);
  EXPECT_EQ(v.buffers().picture().pixel(200, 200), display_cell_colour(50, 24));
  v.ClearGrid();
  EXPECT_TRUE(v.buffers().view().isNull());
  EXPECT_FALSE(v.state().grid_loaded);
}

TEST_F(GridViewerDisplayTest, ShownControlDrawsFromItsOwnPaintEvents) {
  DisplayTestViewer v;
  v.show();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  load_display_grid(v);
  v.state().picture_width_px = v.state().picture_height_px = 0;
  std::vector<double> extent = grid_cell_edge_extent(v.state());
  v.state().zoom_scale = 0;
  v.set_picture_layout_using_grid_limits(extent);
  v.update();
  for (int i = 0; i < 5 && v.buffers().view().isNull(); ++i) QCoreApplication::processEvents();
  auto* picture = v.findChild<QWidget*>(QStringLiteral("Picture_grid"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(v.buffers().picture().size(), picture->size());
  EXPECT_FALSE(v.buffers().view().isNull());
}

TEST_F(GridViewerDisplayTest, LayoutAtAnUnchangedSizeReturnsAtOnce) {
  DisplayTestViewer v;
  load_display_grid(v);
  v.state().bitmap_file.clear();
  v.layout_viewer();  // the size the control was created with
  EXPECT_TRUE(v.reloads.empty());

  v.resize(v.width() + 30, v.height());
  v.layout_viewer();
  ASSERT_EQ(v.reloads.size(), 1u);
  EXPECT_FALSE(v.reloads[0]);
}

TEST_F(GridViewerDisplayTest, ResizingKeepsAZoomedCentreAndScale) {
  DisplayTestViewer v;
  load_laid_out_grid(v);
  GridViewerState& s = v.state();
  s.zoom_scale = 2;
  s.display_window = {kDispX0 + 10, kDispX0 + 30, kDispY0 + 10, kDispY0 + 20};
  v.fit_window_to_picture_aspect();
  const double upp = s.units_per_pixel;
  const double cx = (s.display_window[0] + s.display_window[1]) / 2;
  const double cy = (s.display_window[2] + s.display_window[3]) / 2;
  v.resize(500, 700);
  v.layout_viewer();
  EXPECT_EQ(s.zoom_scale, 2);
  EXPECT_NEAR(s.units_per_pixel, upp, upp * 1e-6);
  EXPECT_NEAR((s.display_window[0] + s.display_window[1]) / 2, cx, 1e-4);
  EXPECT_NEAR((s.display_window[2] + s.display_window[3]) / 2, cy, 1e-4);
  EXPECT_NEAR(s.display_window[1] - s.display_window[0], s.picture_width_px * upp, upp);
}

TEST_F(GridViewerDisplayTest, RepeatedResizesKeepTheWholeGridWithoutGrowingMargins) {
  DisplayTestViewer v;
  load_laid_out_grid(v);
  GridViewerState& s = v.state();
  v.resize(900, 300);
  v.layout_viewer();
  const DisplayLimits wide = s.full_view_window;
  const double wide_upp = s.units_per_pixel;
  v.resize(300, 900);
  v.layout_viewer();
  v.resize(900, 300);
  v.layout_viewer();
  EXPECT_EQ(s.zoom_scale, 1.0);
  EXPECT_DOUBLE_EQ(s.units_per_pixel, wide_upp);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(s.full_view_window[i], wide[i], 1e-9);
    EXPECT_NEAR(s.display_window[i], wide[i], 1e-4);
  }
  // The grid's edge touches the picture on one axis: nothing is wasted.
  const bool fills_x = std::abs(s.full_view_window[0] - (kDispX0 - 0.5)) < 1e-9;
  const bool fills_y = std::abs(s.full_view_window[2] - (kDispY0 - 0.5)) < 1e-9;
  EXPECT_TRUE(fills_x || fills_y);
  EXPECT_LE(s.full_view_window[0], kDispX0 - 0.5);
  EXPECT_GE(s.full_view_window[3], kDispY0 + 49.5);
}

TEST_F(GridViewerDisplayTest, BurstOfSizeChangesGivesOneLayout) {
  int64_t now = 0;
  DisplayTestViewer v;
  v.set_timer_clock([&now] { return now; });
  load_display_grid(v);
  v.state().bitmap_file.clear();
  for (int step = 0; step < 4; ++step) {
    now = step * 30;
    v.resize(600 + step * 10, 500);
    v.control_paint_requested();
    v.run_due_timers();
  }
  EXPECT_TRUE(v.resize_timer_active());
  now = 90 + 99;
  v.run_due_timers();
  EXPECT_TRUE(v.reloads.empty());
  now = 90 + 100;
  v.run_due_timers();
  EXPECT_EQ(v.reloads.size(), 1u);
  EXPECT_FALSE(v.resize_timer_active());
  now = 1000;
  v.run_due_timers();
  v.control_paint_requested();  // the size is the laid-out one now
  EXPECT_FALSE(v.resize_timer_active());
  EXPECT_EQ(v.reloads.size(), 1u);
}

TEST_F(GridViewerDisplayTest, RepaintTickCopiesTheOverlayOntoThePicture) {
  int64_t now = 0;
  DisplayTestViewer v;
  v.set_timer_clock([&now] { return now; });
  load_display_grid(v, 400, 400);
  v.draw_view_image();
  {
    QPainter p(&v.buffers().drawing_surface());
    p.fillRect(50, 50, 20, 20, Qt::red);
  }
  const QImage before = v.buffers().picture().copy();
  v.picture_paint_requested();
  now = 19;
  v.run_due_timers();
  EXPECT_EQ(v.buffers().picture(), before);
  now = 20;
  v.run_due_timers();
  EXPECT_EQ(v.buffers().picture(), v.buffers().overlay());
  EXPECT_EQ(v.buffers().picture().pixel(60, 60), qRgb(255, 0, 0));
  EXPECT_FALSE(v.repaint_timer_active());
  // A burst of paints gives one copy, 20 ms after the last of them.
  {
    QPainter p(&v.buffers().drawing_surface());
    p.fillRect(100, 100, 10, 10, Qt::red);
  }
  const int64_t generation = v.buffers().picture_generation();
  for (int64_t t : {100, 110, 125}) {
    now = t;
    v.picture_paint_requested();
    v.run_due_timers();
  }
  now = 144;
  v.run_due_timers();
  EXPECT_NE(v.buffers().picture().pixel(105, 105), qRgb(255, 0, 0));
  EXPECT_TRUE(v.repaint_timer_active());
  for (int64_t t : {145, 200}) {
    now = t;
    v.run_due_timers();
  }
  EXPECT_EQ(v.buffers().picture().pixel(105, 105), qRgb(255, 0, 0));
  EXPECT_EQ(v.buffers().picture_generation(), generation + 1) << "one copy";
}

TEST_F(GridViewerDisplayTest, NotXorShapeDrawnTwiceRestoresThePicture) {
  DisplayTestViewer v;
  load_display_grid(v, 400, 400);
  v.draw_view_image();
  QImage& pic = v.buffers().picture();
  const QImage before = pic.copy();
  const auto shape = [](QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(30, 90, 200, 40);
    p.drawLine(0, 0, 399, 399);
    p.setPen(QPen(QColor(10, 200, 30), 3));
    p.drawLine(10, 300, 380, 120);
  };
  draw_cursor_shape(pic, shape);
  EXPECT_NE(pic, before);
  draw_cursor_shape(pic, shape);
  EXPECT_EQ(pic, before);
}

}  // namespace
}  // namespace qelgrid::viewer

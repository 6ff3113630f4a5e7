// The viewer's display window, scale and visible cells, and where its panels go.
#include "qelgrid/viewer/display/view_geometry.h"
#include "qelgrid/viewer/one_shot_delay.h"
#include "qelgrid/viewer/panels/panel_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace qelgrid::viewer {
namespace {

constexpr double kGeomX0 = 1000, kGeomY0 = 500;

// A 100 x 50 grid of unit cells whose west column centre is kGeomX0 and south row centre
// kGeomY0, in a picture of width x height pixels, not yet laid out.
GridViewerState geometry_grid(int32_t width = 400, int32_t height = 400) {
  GridViewerState s;
  s.IHDR[7] = 100;
  s.IHDR[8] = 50;
  s.DHDR[0] = kGeomX0;
  s.DHDR[1] = kGeomX0 + 99;
  s.DHDR[2] = kGeomY0;
  s.DHDR[3] = kGeomY0 + 49;
  s.DHDR[4] = 1;
  s.DHDR[5] = 1;
  s.picture_width_px = width;
  s.picture_height_px = height;
  s.zoom_scale = 0;
  return s;
}

void expect_window(const DisplayLimits& w, DisplayLimits want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i], want[i], 1e-9) << "entry " << i;
}

TEST(ViewGeometry, FreshGridIsShownWholeAndCentred) {
  GridViewerState s = geometry_grid();
  layout_full_view(s, grid_cell_edge_extent(s), 0, 0);
  EXPECT_DOUBLE_EQ(s.units_per_pixel, 0.25);
  EXPECT_EQ(s.zoom_scale, 1.0);
  // 100 pixels (25 units) of margin above and below.
  expect_window(s.full_view_window,
                {kGeomX0 - 0.5, kGeomX0 + 99.5, kGeomY0 - 25.5, kGeomY0 + 74.5});
  expect_window(s.display_window, s.full_view_window);
}

TEST(ViewGeometry, VisibleCellsAndTheirPixelRectangle) {
  struct Case {
    const char* name;
    DisplayLimits window;
    double units_per_pixel;
    std::array<int32_t, 4> cells;  // c1, c2, r1, r2
    std::array<double, 4> rect;    // left, right, top, bottom
  };
  const double x = kGeomX0, y = kGeomY0, zoomed = 10.5 / 400;
  const Case cases[] = {
      {"whole grid",
       {x - 0.5, x + 99.5, y - 25.5, y + 74.5},
       0.25,
       {0, 99, 0, 49},
       {0, 400, 100, 300}},
      // Whole cells reach past the picture on every side.
      {"zoomed",
       {x + 10.2, x + 20.7, y + 10.2, y + 20.7},
       zoomed,
       {10, 21, 10, 21},
       {-0.7 / zoomed, 11.3 / zoomed, 400 - 11.3 / zoomed, 400 + 0.7 / zoomed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridViewerState s = geometry_grid();
    s.units_per_pixel = c.units_per_pixel;
    s.display_window = c.window;
    const auto plan = plan_view_image(s);
    ASSERT_TRUE(plan);
    EXPECT_EQ((std::array<int32_t, 4>{plan->c1, plan->c2, plan->r1, plan->r2}), c.cells);
    const std::array<double, 4> rect{plan->left, plan->right, plan->top, plan->bottom};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rect[i], c.rect[i], 1e-9) << "entry " << i;
  }
}

TEST(ViewGeometry, DegenerateWindowsDrawNothingOrArePutInOrder) {
  struct Case {
    const char* name;
    DisplayLimits window;
    double units_per_pixel;
    bool drawn;
    DisplayLimits after;
  };
  const double x = kGeomX0, y = kGeomY0;
  const Case cases[] = {
      {"x reversed",
       {x + 99.5, x - 0.5, y - 25.5, y + 74.5},
       0.25,
       true,
       {x - 0.5, x + 99.5, y - 25.5, y + 74.5}},
      {"y reversed",
       {x - 0.5, x + 99.5, y + 74.5, y - 25.5},
       0.25,
       true,
       {x - 0.5, x + 99.5, y - 25.5, y + 74.5}},
      {"x equal", {x + 5, x + 5, y, y + 10}, 0.25, false, {x + 5, x + 5, y, y + 10}},
      {"y equal", {x, x + 10, y + 5, y + 5}, 0.25, false, {x, x + 10, y + 5, y + 5}},
      {"west of the grid", {x - 50, x - 10, y, y + 10}, 0.25, false, {x - 50, x - 10, y, y + 10}},
      {"north of the grid", {x, x + 10, y + 60, y + 80}, 0.25, false, {x, x + 10, y + 60, y + 80}},
      {"under a pixel wide",
       {x - 0.5, x + 99.5, y - 0.5, y + 49.5},
       200,
       false,
       {x - 0.5, x + 99.5, y - 0.5, y + 49.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridViewerState s = geometry_grid();
    s.units_per_pixel = c.units_per_pixel;
    s.display_window = c.window;
    EXPECT_EQ(plan_view_image(s).has_value(), c.drawn);
    expect_window(s.display_window, c.after);
  }
}

TEST(ViewGeometry, LayoutKeepsAZoomedWindowOnlyWhenItIsValid) {
  struct Case {
    const char* name;
    double zoom;
    DisplayLimits window;
    double zoom_after;
    bool keeps_window;
  };
  const DisplayLimits zoomed{kGeomX0 + 10, kGeomX0 + 20, kGeomY0 + 10, kGeomY0 + 20};
  const Case cases[] = {
      {"zoom 0 returns to the full view", 0, zoomed, 1.0, false},
      {"zoom 1 is the full view", 1.0, zoomed, 1.0, false},
      {"zoom 2 keeps its window", 2.0, zoomed, 2.0, true},
      {"zoom 2 without a window", 2.0, {}, 1.0, false},
      {"zoom 2 with a reversed window",
       2.0,
       {kGeomX0 + 20, kGeomX0 + 10, kGeomY0, kGeomY0 + 5},
       1.0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridViewerState s = geometry_grid();
    s.zoom_scale = c.zoom;
    s.display_window = c.window;
    layout_full_view(s, grid_cell_edge_extent(s), 0, 0);
    EXPECT_EQ(s.zoom_scale, c.zoom_after);
    expect_window(s.display_window, c.keeps_window ? c.window : s.full_view_window);
    EXPECT_TRUE(s.display_window[0] < s.display_window[1] &&
                s.display_window[2] < s.display_window[3]);
  }
}

TEST(ViewGeometry, LayoutTakesThePictureSizeOnceAndNeedsFourLimits) {
  GridViewerState s = geometry_grid(0, 0);
  layout_full_view(s, {0, 200, 0, 100}, 400.4, 199.6);
  EXPECT_EQ(s.picture_width_px, 400);
  EXPECT_EQ(s.picture_height_px, 200);
  EXPECT_FLOAT_EQ(s.picture_aspect, 2.0f);
  EXPECT_DOUBLE_EQ(s.units_per_pixel, 0.5);

  std::vector<double> three{0, 1, 0};
  EXPECT_THROW(layout_full_view(s, three, 0, 0), std::out_of_range);
}

TEST(ViewGeometry, FitGrowsTheWindowAboutItsCentre) {
  struct Case {
    const char* name;
    int32_t width, height;
    DisplayLimits window, want;
    double units_per_pixel;
  };
  const Case cases[] = {
      {"wide picture", 400, 200, {0, 10, 0, 10}, {-5, 15, 0, 10}, 0.05},
      {"tall picture", 200, 400, {0, 10, 0, 10}, {0, 10, -5, 15}, 0.05},
      {"same shape", 300, 300, {0, 30, 10, 40}, {0, 30, 10, 40}, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridViewerState s = geometry_grid(c.width, c.height);
    s.picture_aspect = static_cast<float>(double(c.width) / c.height);
    s.display_window = c.window;
    fit_window_to_picture_aspect(s);
    expect_window(s.display_window, c.want);
    EXPECT_NEAR(s.units_per_pixel, c.units_per_pixel, 1e-12);
  }
  GridViewerState empty = geometry_grid();
  empty.picture_aspect = 1;
  empty.zoom_scale = 3;
  empty.full_view_window = {1, 2, 3, 4};
  fit_window_to_picture_aspect(empty);
  EXPECT_EQ(empty.zoom_scale, 1.0);
  expect_window(empty.display_window, {1, 2, 3, 4});
}

TEST(ViewGeometry, PictureResizeKeepsCentreAndScale) {
  GridViewerState s = geometry_grid(400, 200);
  s.units_per_pixel = 0.05;
  s.display_window = {-5, 15, 0, 10};
  follow_picture_resize(s, 600, 100);
  expect_window(s.display_window, {-10, 20, 2.5, 7.5});
  EXPECT_DOUBLE_EQ(s.view_centre_x, 5);
  EXPECT_DOUBLE_EQ(s.view_centre_y, 5);
  EXPECT_EQ(s.picture_width_px, 600);
  EXPECT_EQ(s.picture_height_px, 100);
  EXPECT_DOUBLE_EQ(s.units_per_pixel, 0.05);
}

PanelLayoutInput panel_input(int32_t w, int32_t h) {
  PanelLayoutInput in;
  in.control_width = w;
  in.control_height = h;
  in.toolbar_width = 450;
  in.toolbar_height = 3000;
  in.status_bar_height = 300;
  in.progress_bar_height = 240;
  in.details_form_width = 4000;
  in.details_form_height = 3000;
  in.colour_table_height = 900;
  in.profile_graph_height = 1890;
  in.histogram_width = 1234;
  in.histogram_height = 567;
  in.picture = {11, 12, 13, 14};
  return in;
}

TEST(ViewerPanelLayout, PanelsFollowTheControlSize) {
  const PanelLayout out = layout_viewer_panels(panel_input(8000, 6000));
  ASSERT_TRUE(out.picture);
  EXPECT_EQ(*out.picture, (TwipRect{450, 0, 7550, 5700}));
  EXPECT_EQ(out.progress_bar, (TwipRect{0, 5760, 8000, 240}));
  EXPECT_EQ(out.details, (TwipRect{0, 0, 8000, 6000}));
  EXPECT_EQ(out.details_form, (TwipRect{2000, 1500, 4000, 3000}));
  EXPECT_EQ(out.colour_table, (TwipRect{520, 5700 - 610, 7490, 900}));
  EXPECT_EQ(out.colour_table_done_left, 7490 - 1080);
  EXPECT_EQ(out.profile, (TwipRect{450, 5700 - 1890, 7550, 1890}));
  EXPECT_EQ(out.histogram, (TwipRect{0, 0, 8000, 6000 - 300 - 30}));
  ASSERT_TRUE(out.histogram_graph);
  EXPECT_EQ(*out.histogram_graph, (TwipRect{144, 180, 8000 - 360, 5670 - 1480}));
  EXPECT_EQ(out.histogram_controls_top, 5670 - 1480 + 180);
}

TEST(ViewerPanelLayout, SmallControlsKeepThePictureAndTheHistogramSize) {
  struct Case {
    const char* name;
    int32_t w, h;
    bool picture_moves, histogram_sized;
    TwipRect details_form;
  };
  const Case cases[] = {
      {"narrower than the details form", 3900, 6000, false, false, {0, 0, 4000, 3000}},
      {"histogram needs more than 5000 wide", 5000, 6000, true, false, {500, 1500, 4000, 3000}},
      {"histogram needs more than 3500 high", 8000, 3500, true, false, {2000, 250, 4000, 3000}},
      {"details form taller than the control", 8000, 2900, true, false, {2000, 0, 4000, 3000}},
      {"tool bar too tall", 8000, 1700, false, false, {2000, 0, 4000, 3000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PanelLayout out = layout_viewer_panels(panel_input(c.w, c.h));
    EXPECT_EQ(out.picture.has_value(), c.picture_moves);
    EXPECT_EQ(out.histogram_graph.has_value(), c.histogram_sized);
    if (!c.histogram_sized) {
      EXPECT_EQ(out.histogram, (TwipRect{0, 0, 1234, 567}));
    }
    EXPECT_EQ(out.details_form, c.details_form);
    // The profile graph keeps its height and sits on the picture's bottom edge.
    const TwipRect pic = out.picture.value_or(TwipRect{11, 12, 13, 14});
    EXPECT_EQ(out.profile.height, 1890);
    EXPECT_EQ(out.profile.top, pic.height - 1890);
    EXPECT_EQ(out.profile.left, pic.left);
  }
}

TEST(ViewerOneShotDelay, ABurstOfStartsTicksOnceAfterTheLast) {
  OneShotDelay delay(100);
  EXPECT_FALSE(delay.tick(1000));
  for (int64_t t : {0, 40, 80}) delay.start(t);
  EXPECT_FALSE(delay.tick(179));
  EXPECT_TRUE(delay.tick(180));
  EXPECT_FALSE(delay.active());
  EXPECT_FALSE(delay.tick(500));
  delay.start(600);
  delay.stop();
  EXPECT_FALSE(delay.tick(1000));
}

}  // namespace
}  // namespace qelgrid::viewer

// The mouse over the profile views on a real control: the position read off the profile
// graph or the colour-image strip in the status bar and on the map (the host hearing of it
// as a picture MouseMove), the events the picture's handlers raise and the host arrays'
// limits.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/geometry_routines.h"
#include "qelgrid/viewer/profile/profile_views.h"
#include "viewer_cursor_double.h"
#include "viewer_picture_fixture.h"
#include "viewer_test_support.h"

#include "qelplot/grapher.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

using qelgrid::testing::RecordingCursorViewer;

// The coordinate format "0.000" of the read-outs, written independently of it.
std::string three_decimals(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
  return std::string(buf, r.ptr);
}

class ViewerProfileViewsTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  // Window 1000..1100 by 500..550 on 400 x 200 pixels: pixel (px, py) is the grid point
  // (1000 + px / 4, 550 - py / 4). Profile samples one unit apart along y = 520 from
  // x = 1010, five of them.
  void SetUp() override {
    qelgrid::testing::show_plain_window(v, {1000, 1100, 500, 550}, 400, 200);
    GridViewerState& s = v.state();
    s.grid_loaded = true;
    s.DHDR[4] = 1;
    s.coordinate_format = "0.000";
    v.profile_section().samples.x = {1010, 1011, 1012, 1013, 1014};
    v.profile_section().samples.y = {520, 520, 520, 520, 520};
    v.profile_section().samples.value = {1, 2, 3, 4, 5};
    for (int p = 1; p <= 7; ++p) v.set_status_panel(p, "old");
    v.cursor_section().position = {-1, -1};
  }
  std::string panel(int n) const { return v.state().status_panels[static_cast<size_t>(n - 1)]; }

  RecordingCursorViewer v;
};

TEST_F(ViewerProfileViewsTest, GraphDistanceShowsItsMapPositionWithinTheSamples) {
  struct Case {
    const char* name;
    double xp;
    std::optional<std::array<double, 2>> at;
  };
  const std::vector<Case> cases{
      {"below the first sample", -0.1, std::nullopt},
      {"the first sample", 0, std::array<double, 2>{1010, 520}},
      {"between samples", 2.25, std::array<double, 2>{1012.25, 520}},
      {"between the last two", 3.75, std::array<double, 2>{1013.75, 520}},
      {"past the last sample", 4.5, std::array<double, 2>{1014, 520}},
      {"at n times the spacing", 5, std::nullopt},
      {"far beyond", 1e12, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    v.events.clear();
    v.profile_graph_mouse_move(0, 0, 10, 10, 0, c.xp, 12.345678);
    EXPECT_EQ(panel(6), "");
    EXPECT_EQ(panel(7), "");
    if (!c.at) {
      for (int p = 1; p <= 3; ++p) EXPECT_EQ(panel(p), "") << p;
      EXPECT_TRUE(v.events.empty()) << "the map cursor does not move";
      EXPECT_EQ(v.cursor_section().position, (std::array<double, 2>{-1, -1}));
      continue;
    }
    const auto [x, y] = *c.at;
    EXPECT_EQ(panel(1), three_decimals(x));
    EXPECT_EQ(panel(2), three_decimals(y));
    EXPECT_EQ(panel(3), "12.3457");
    // The map follows at the nearest pixel of the point, and the host hears a MouseMove.
    ASSERT_EQ(v.events.size(), 1u);
    EXPECT_EQ(v.events[0].event, MouseMove);
    EXPECT_EQ(v.events[0].button, 0);
    EXPECT_NEAR(v.events[0].x, x, 0.125);
    EXPECT_NEAR(v.events[0].y, y, 0.125);
    EXPECT_EQ(v.events[0].z, 0.0f);
  }
}

TEST_F(ViewerProfileViewsTest, GraphReadOutNeedsSpacingAndAQuietViewer) {
  v.state().DHDR[4] = 0;
  v.profile_graph_mouse_move(0, 0, 0, 0, 0, 1, 1);
  EXPECT_EQ(panel(1), "");
  EXPECT_TRUE(v.events.empty());
  SetUp();
  v.state().action_in_progress = true;
  v.profile_graph_mouse_move(0, 0, 0, 0, 0, 1, 1);
  v.profile_picture_mouse_move(0, 0, 10, 10);
  EXPECT_EQ(panel(1), "old");
  EXPECT_EQ(panel(6), "old");
  EXPECT_TRUE(v.events.empty());
}

TEST_F(ViewerProfileViewsTest, StripPixelShowsThePointOnTheLine) {
  v.cursor_section().drag_box_grid = {1010, 1050, 520, 520};
  v.setup_profile_line();
  auto* strip = v.findChild<QWidget*>(QStringLiteral("Picture_profile"));
  ASSERT_NE(strip, nullptr);
  strip->resize(400, 100);
  struct Case {
    float px, py;
    bool shown;
    double x, y;
  };
  // The strip's width spans the 40 units; rows below the middle lie right of the line.
  for (const Case c :
       {Case{200, 50, true, 1030, 520}, Case{0, 50, true, 1010, 520},
        Case{400, 60, true, 1050, 519}, Case{-1, 50, false, 0, 0}, Case{401, 50, false, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
    for (int p = 1; p <= 7; ++p) v.set_status_panel(p, "old");
    v.events.clear();
    v.profile_picture_mouse_move(0, 0, c.px, c.py);
    EXPECT_EQ(panel(6), "");
    EXPECT_EQ(panel(3), "");
    if (!c.shown) {
      EXPECT_EQ(panel(1), "");
      EXPECT_EQ(panel(2), "");
      EXPECT_TRUE(v.events.empty());
      continue;
    }
    EXPECT_EQ(panel(1), three_decimals(c.x));
    EXPECT_EQ(panel(2), three_decimals(c.y));
    ASSERT_EQ(v.events.size(), 1u);
    EXPECT_NEAR(v.events[0].x, c.x, 0.125);
    EXPECT_NEAR(v.events[0].y, c.y, 0.125);
  }
  // Without a line nothing is read off the strip.
  v.cursor_section().drag_box_grid = {1010, 1010, 520, 520};
  v.setup_profile_line();
  v.events.clear();
  v.profile_picture_mouse_move(0, 0, 200, 50);
  EXPECT_EQ(panel(1), "");
  EXPECT_TRUE(v.events.empty());
}

TEST_F(ViewerProfileViewsTest, ViewsHandTheirOwnMouseMovesToTheReadOuts) {
  auto* graph = v.findChild<qel::Grapher*>(QStringLiteral("Graph_profile"));
  ASSERT_NE(graph, nullptr);
  emit graph->MouseMove(0, 0, 5, 5, 0, 2.25, 7, 0, 0);
  EXPECT_EQ(panel(1), "1012.250");
  EXPECT_EQ(panel(3), "7.0000");
  v.cursor_section().drag_box_grid = {1010, 1050, 520, 520};
  v.setup_profile_line();
  auto* strip = v.findChild<QWidget*>(QStringLiteral("Picture_profile"));
  strip->resize(400, 100);
  QMouseEvent move(QEvent::MouseMove, QPointF(100, 50), QPointF(100, 50), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(strip, &move);
  EXPECT_EQ(panel(1), "1020.000");
  EXPECT_EQ(panel(3), "");
}

TEST_F(ViewerProfileViewsTest, EventsCarryTheStateTheActionLeft) {
  GridViewerState& s = v.state();
  v.cursor_section().value = 12.5f;
  v.picture_mouse_move(0, 0, 40, 20);
  v.picture_mouse_down(1, 0, 40, 20);
  v.picture_mouse_up(1, 0, 40, 20);
  ASSERT_EQ(v.events.size(), 3u);
  // Only a press carries the value under the cursor.
  EXPECT_EQ(v.events[0].z, 0.0f);
  EXPECT_EQ(v.events[1].event, MouseDown);
  EXPECT_EQ(v.events[1].z, 12.5f);
  EXPECT_EQ(v.events[2].z, 0.0f);
  for (const auto& e : v.events) {
    EXPECT_EQ(e.x, 1010);
    EXPECT_EQ(e.y, 545);
  }
  // A double click in another mode or without a grid tells the host nothing.
  v.events.clear();
  v.cursor_section().mode = CursorModeZoomin;
  v.picture_double_click();
  v.cursor_section().mode = CursorModeSelect;
  s.grid_loaded = false;
  v.picture_double_click();
  EXPECT_TRUE(v.events.empty());
  EXPECT_FALSE(s.action_in_progress);
}

TEST(ViewerHostArrayLimits, ReadTheArraysByTheirOwnIndices) {
  // Bounds 0..3: element 0 is not read.
  const qel::HostArray1D<double> xs({-50, 4, -2, 7}, 0), ys({99, 1, 8, -3}, 0);
  XYLimits b = get_xy_array_limits(3, xs, ys);
  EXPECT_EQ(b.xmin, -2);
  EXPECT_EQ(b.xmax, 7);
  EXPECT_EQ(b.ymin, -3);
  EXPECT_EQ(b.ymax, 8);
  b = get_xy_array_limits(1, xs, ys);
  EXPECT_EQ(b.xmin, 4);
  EXPECT_EQ(b.xmax, 4);
  EXPECT_EQ(b.ymin, 1);
  EXPECT_EQ(b.ymax, 1);
  // Indices the arrays do not hold.
  EXPECT_THROW(get_xy_array_limits(4, xs, ys), std::out_of_range);
  const qel::HostArray1D<double> from_two({1, 2}, 2);
  EXPECT_THROW(get_xy_array_limits(2, from_two, from_two), std::out_of_range);
  EXPECT_THROW(get_xy_array_limits(1, qel::HostArray1D<double>(), ys), std::out_of_range);
}

}  // namespace
}  // namespace qelgrid::viewer

// The graph under the mouse: the pick tolerance and its ties, selection by the host,
// the drags of each mode, the measuring readout, the overview pan and polygon picks.
#include "engine_test_support.h"
#include "qelmath_calls/qelmath_calls.h"
#include "recording_canvas.h"
#include "widget_test_support.h"

#include <QSignalSpy>
#include <QTest>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace qel;
using qel::testing::FakeSurface;
using qel::testing::rows_array;

namespace {

struct Mouse {
  ChartEngine e;
  FakeSurface s;
  std::vector<std::array<int, 4>> points;
  std::vector<std::array<double, 4>> polygons;
  explicit Mouse(const HostArray2D<double>& data) {
    e.setDisplayAxes(false);
    e.setDisplayBorder(false);
    e.setXAxisMin(0);
    e.setXAxisMax(10);
    e.setYAxisMin(0);
    e.setYAxisMax(10);
    e.mouse_events.point_selected = [this](int b, int g, int series, int p) {
      points.push_back({b, g, series, p});
    };
    e.mouse_events.polygon_selected = [this](int b, int k, double x, double y) {
      polygons.push_back({double(b), double(k), x, y});
    };
    e.RegisterData(data);
    e.DisplayChart(s);
  }
  // Picture twips (top-left origin) of an axis point moved by (dx, dy) internal twips.
  std::array<double, 2> at(double x, double y, double dx = 0, double dy = 0) const {
    double px = 0, py = 0;
    int code = 0;
    e.axis_to_plot(x, y, px, py, code);
    return {px + dx, s.height - (py + dy)};
  }
  void press(int button, std::array<double, 2> p, int shift = 0) {
    e.mouse_press(s, button, shift, p[0], p[1]);
  }
  ChartEngine::MoveReadout move(int button, std::array<double, 2> p) {
    return e.mouse_move(s, button, 0, p[0], p[1]);
  }
  double view_width() const { return e.view_limits()[1] - e.view_limits()[0]; }
};

HostArray2D<double> one_point() { return rows_array({{0, 5, 8}, {-2, 5, 8}}); }

}  // namespace

TEST(GraphPick, SquareToleranceIsStrict) {
  struct Case {
    double dx, dy;
    bool picked;
  };
  const Case cases[] = {{99, 99, true}, {-99, -99, true}, {100, 0, false}, {0, -100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
    Mouse m(one_point());
    m.press(1, m.at(5, 5, c.dx, c.dy));
    ASSERT_EQ(m.points.size(), c.picked ? 1u : 0u);
    if (c.picked) {
      EXPECT_EQ(m.points[0], (std::array<int, 4>{1, 1, 1, 1}));
    }
    EXPECT_EQ(m.e.point_highlighted(), c.picked);
    EXPECT_EQ(m.e.MouseMode(), c.picked ? 0 : 4);  // a miss starts a zoom drag
  }
}

TEST(GraphPick, TiesGoToTheLowerGroupThenTheHigherSeries) {
  // Two groups with the same x; in group 1 two series at the same y.
  Mouse m(rows_array({{0, 5}, {-2, 5}, {-2, 5}, {1, 5}, {-2, 5}}));
  m.press(1, m.at(5, 5, 10, 10));
  ASSERT_EQ(m.points.size(), 1u);
  EXPECT_EQ(m.points[0], (std::array<int, 4>{1, 1, 2, 1}));
}

TEST(GraphPick, MissingAndUnselectableValuesAreNeverPicked) {
  Mouse missing(rows_array({{0, 5, 8}, {-2, -999, 8}}));
  missing.press(1, missing.at(5, 5));
  EXPECT_TRUE(missing.points.empty());

  Mouse locked(one_point());
  locked.e.SetSeriesOptions(1, 1, -1, {}, 0, 0);
  locked.press(1, locked.at(5, 5));
  EXPECT_TRUE(locked.points.empty());
}

TEST(GraphPick, AMissAfterASelectionRaisesNothingAndStartsTheDrag) {
  Mouse m(one_point());
  m.press(1, m.at(5, 5));
  m.e.mouse_release(m.s, 1, 0, 0, 0);
  ASSERT_EQ(m.points.size(), 1u);
  m.press(1, m.at(2, 2));
  EXPECT_EQ(m.points.size(), 1u);
  EXPECT_EQ(m.e.MouseMode(), 4);
  int g = 0, s = 0, p = 0;
  ASSERT_TRUE(m.e.SelectPoint(g, s, p));
  EXPECT_EQ(p, 1);  // the old selection stays
}

TEST(GraphSelect, HostSelection) {
  struct Case {
    const char* what;
    int series, point;
    bool selectable;
    bool highlighted_after;
    int point_after;
  };
  const Case cases[] = {
      {"a good point", 1, 2, true, true, 2},
      {"point 0 leaves the selection", 1, 0, true, true, 1},
      {"unselectable series leaves it", 1, 2, false, true, 1},
      {"a missing y removes the old highlight", 1, 3, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mouse m(rows_array({{0, 5, 8, 9}, {-2, 5, 8, -999}}));
    m.e.SelectPoint(m.s, 1, 1, 1, true);
    if (!c.selectable) m.e.SetSeriesOptions(1, 1, -1, {}, 0, 0);
    m.e.SelectPoint(m.s, 1, c.series, c.point, true);
    int g = 0, s = 0, p = 0;
    EXPECT_EQ(m.e.SelectPoint(g, s, p), c.highlighted_after);
    EXPECT_EQ(p, c.point_after);
    EXPECT_TRUE(m.points.empty());  // no event
  }
}

TEST(GraphMouse, RightPressPansOnlyAZoomedGraph) {
  Mouse m(one_point());
  m.press(2, m.at(5, 5));
  EXPECT_EQ(m.e.MouseMode(), 0);
  m.e.mouse_release(m.s, 2, 0, 0, 0);
  float xz = 2, xc = 0.5f, yz = 2, yc = 0.5f;
  ASSERT_TRUE(m.e.SetZoomValues(xz, xc, yz, yc));
  const auto before = m.e.view_limits();
  m.press(2, m.at(5, 5));
  EXPECT_EQ(m.e.MouseMode(), 1);
  m.move(2, m.at(4, 5));  // one unit left: the view moves one unit right
  EXPECT_NEAR(m.e.view_limits()[0], before[0] + 1, 1e-6);
  EXPECT_NEAR(m.view_width(), before[1] - before[0], 1e-9);
  m.e.mouse_release(m.s, 2, 0, 0, 0);
  EXPECT_EQ(m.e.MouseMode(), 0);
}

TEST(GraphMouse, ZoomDragStepsOnMovesOfMoreThanFiveTwips) {
  Mouse m(one_point());
  const auto p = m.at(3, 3);
  m.press(1, p);
  ASSERT_EQ(m.e.MouseMode(), 4);
  const auto r = m.move(1, {p[0], p[1] + 5});  // 5 twips down: nothing
  EXPECT_EQ(m.view_width(), 10);
  EXPECT_EQ(r.xp, 0);
  EXPECT_EQ(r.yp, 0);
  m.move(1, {p[0], p[1] + 6});  // down: one step in
  EXPECT_NEAR(m.view_width(), 10 / 1.1, 1e-9);
  m.move(1, {p[0], p[1] - 1});  // up by 7: one step out
  EXPECT_NEAR(m.view_width(), 10, 1e-9);
  EXPECT_EQ(m.e.MouseMode(), 4);
}

TEST(GraphMouse, MeasureReportsDistancesInDataUnits) {
  Mouse m(one_point());
  const auto plain = m.move(0, m.at(2, 3));
  EXPECT_EQ(plain.inView, 0);
  EXPECT_NEAR(plain.xp, 2, 1e-2);
  EXPECT_EQ(plain.xDist, -1.0e32);
  m.press(1, m.at(2, 3), 1);
  ASSERT_EQ(m.e.MouseMode(), 8);
  const auto r = m.move(1, m.at(5, 7));
  EXPECT_NEAR(r.xDist, 3, 1e-2);
  EXPECT_NEAR(r.yDist, 4, 1e-2);
  const auto outside = m.move(1, {-100, -100});
  EXPECT_NE(outside.inView, 0);
  EXPECT_EQ(outside.xp, 0);
  EXPECT_EQ(outside.yp, 0);
  m.e.mouse_release(m.s, 1, 0, 0, 0);
  EXPECT_EQ(m.e.MouseMode(), 0);
}

TEST(GraphMouse, OverviewPanKeepsTheViewSizeCentredOnTheRelease) {
  Mouse m(one_point());
  float xz = 4, xc = 0.5f, yz = 2, yc = 0.5f;
  ASSERT_TRUE(m.e.SetZoomValues(xz, xc, yz, yc));
  m.press(4, m.at(5, 5));
  ASSERT_EQ(m.e.MouseMode(), 2);
  EXPECT_EQ(m.view_width(), 10);  // the whole range while panning
  const auto& band = m.e.rubber_band();
  EXPECT_NEAR((band[0] + band[1]) / 2, m.e.last_mouse()[0], 1e-9);
  m.move(4, m.at(2, 6));
  m.e.mouse_release(m.s, 4, 0, 0, 0);
  EXPECT_NEAR(m.view_width(), 2.5, 1e-6);
  EXPECT_NEAR(m.e.view_limits()[0], 0.75, 1e-3);
  EXPECT_NEAR(m.e.view_limits()[2], 3.5, 1e-3);
  // Clamped into the axis limits.
  m.press(4, m.at(5, 5));
  m.move(4, m.at(9.9, 9.9));
  m.e.mouse_release(m.s, 4, 0, 0, 0);
  EXPECT_NEAR(m.e.view_limits()[1], 10, 1e-9);
  EXPECT_NEAR(m.e.view_limits()[3], 10, 1e-9);
  EXPECT_NEAR(m.view_width(), 2.5, 1e-6);
}

TEST(GraphMouse, PressInsideASavedPolygonSelectsItThenDrags) {
  void* module = ::dlopen(QELMATH_SO_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << ::dlerror();
  ASSERT_TRUE(kestrine::qelmath::bind_qelmath_calls(module));
  Mouse m(rows_array({{0, 9}, {-2, 9}}));
  m.e.DrawPolygon(4, {6, 8, 8, 6}, {6, 6, 8, 8}, 0, -1, 1);
  m.e.DrawPolygon(4, {2, 4, 4, 2}, {2, 2, 4, 4}, 0, -1, 1);
  m.press(1, m.at(3, 3.5));
  kestrine::qelmath::unbind_qelmath_calls();
  ::dlclose(module);
  ASSERT_EQ(m.polygons.size(), 1u);
  EXPECT_EQ(m.polygons[0][1], 2);
  EXPECT_NEAR(m.polygons[0][2], 3, 1e-2);
  EXPECT_NEAR(m.polygons[0][3], 3.5, 1e-2);
  EXPECT_TRUE(m.points.empty());
  EXPECT_EQ(m.e.MouseMode(), 4);
}

TEST(GraphMouseWidget, EventsOfThePictureBox) {
  qel::testing::ShownGrapher s;
  s.g->RegisterData(one_point());
  s.g->DisplayChart();
  QSignalSpy down(s.g, &Grapher::MouseDown), picked(s.g, &Grapher::PointSelected),
      up(s.g, &Grapher::MouseUp);
  QWidget* pic = s.g->QelPictureBox_Graph_widget();
  QTest::mousePress(pic, Qt::RightButton, {}, s.device(5, 5));
  EXPECT_EQ(down.count(), 1);
  EXPECT_EQ(picked.count(), 0);
  EXPECT_EQ(s.g->MouseMode(), 0);
  QTest::mouseRelease(pic, Qt::RightButton, {}, s.device(5, 5));
  QTest::mousePress(pic, Qt::LeftButton, {}, s.device(5, 5));
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked[0][1].toInt(), 1);
  EXPECT_EQ(picked[0][3].toInt(), 1);
  // MouseDown carries twips.
  EXPECT_FLOAT_EQ(down[1][2].toFloat(), s.device(5, 5).x() * 15.0f);
  QTest::mouseRelease(pic, Qt::LeftButton, {}, s.device(5, 5));
  EXPECT_EQ(up.count(), 2);
}

// The view under zoom: setting it from factors and centres, stepping it about a point,
// the axis locks, the saved copy and the reset.
#include "engine_test_support.h"
#include "recording_canvas.h"
#include "widget_test_support.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

using namespace qel;
using qel::testing::FakeSurface;
using qel::testing::rows_array;

namespace {

// A displayed chart whose axis limits are x 0..10 and y 0..100.
struct Displayed {
  ChartEngine e;
  FakeSurface s;
  int repaints = 0;
  Displayed() {
    e.setXAxisMin(0);
    e.setXAxisMax(10);
    e.setYAxisMin(0);
    e.setYAxisMax(100);
    e.request_repaint = [this] { ++repaints; };
    e.RegisterData(rows_array({{0, 1, 5, 9}, {-2, 10, 50, 90}}));
    e.DisplayChart(s);
  }
  std::array<double, 4> view() const { return e.view_limits(); }
};

}  // namespace

TEST(GraphZoom, SetZoomValuesPlacesTheView) {
  struct Case {
    const char* what;
    bool zoom_enabled;
    float xz, xc, yz, yc;
    float xz_after, yz_after;
    std::array<double, 4> view;
    float x_centre_after;
  };
  const Case cases[] = {
      {"X below 1 becomes 1; middle half of Y",
       true,
       0.5f,
       0.5f,
       2,
       0.5f,
       1,
       2,
       {0, 10, 25, 75},
       0.5f},
      {"zooming disabled sets both to 1", false, 2, 0.5f, 3, 0.5f, 1, 1, {0, 10, 0, 100}, 0.5f},
      {"left half: shifted right into the axis", true, 2, 0, 1, 0.5f, 2, 1, {0, 5, 0, 100}, 0.25f},
      {"right end: shifted left", true, 4, 1, 1, 0.5f, 4, 1, {7.5, 10, 0, 100}, 0.875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Displayed d;
    d.e.setZoomEnabled(c.zoom_enabled);
    float xz = c.xz, xc = c.xc, yz = c.yz, yc = c.yc;
    EXPECT_TRUE(d.e.SetZoomValues(xz, xc, yz, yc));
    EXPECT_FLOAT_EQ(xz, c.xz_after);
    EXPECT_FLOAT_EQ(yz, c.yz_after);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(d.view()[i], c.view[i], 1e-9) << i;
    EXPECT_FLOAT_EQ(d.e.x_zoom_centre(), c.x_centre_after);
    EXPECT_NEAR(d.e.view_data_limits()[2], c.view[2], 1e-9);
    EXPECT_EQ(d.repaints, 1);
  }
}

TEST(GraphZoom, NothingBeforeAChartAndNoRestoreBeforeASave) {
  ChartEngine e;
  float xz = 2, xc = 0.3f, yz = 0.5f, yc = 0.7f;
  EXPECT_FALSE(e.SetZoomValues(xz, xc, yz, yc));
  EXPECT_EQ(xz, 2);
  EXPECT_EQ(yz, 0.5f);
  EXPECT_EQ(yc, 0.7f);

  Displayed d;
  float a = 2, b = 0.5f, c = 2, e2 = 0.5f;
  d.e.SetZoomValues(a, b, c, e2);
  const auto zoomed = d.view();
  d.e.restore_zoom_values();  // nothing saved yet
  EXPECT_EQ(d.view(), zoomed);

  d.e.save_zoom_values();
  d.e.clear_zoom_values();
  EXPECT_EQ(d.view(), (std::array<double, 4>{0, 10, 0, 100}));
  d.e.restore_zoom_values();
  EXPECT_EQ(d.view(), zoomed);
}

TEST(GraphZoom, ZoomSurvivesARedraw) {
  Displayed d;
  float xz = 2, xc = 0.5f, yz = 1, yc = 0.5f;
  d.e.SetZoomValues(xz, xc, yz, yc);
  d.e.RefreshGraph(d.s, 0);
  EXPECT_NEAR(d.view()[0], 2.5, 1e-9);
  EXPECT_NEAR(d.view()[1], 7.5, 1e-9);
}

TEST(GraphZoom, StepsInAndOutAboutAPoint) {
  Displayed d;
  d.e.apply_zoom_step(-1, 5, 50);
  EXPECT_NEAR(d.view()[1] - d.view()[0], 10 / 1.1, 1e-9);
  EXPECT_NEAR(d.view()[3] - d.view()[2], 100 / 1.1, 1e-9);
  EXPECT_NEAR(d.e.x_zoom(), 1.1, 1e-6);
  // Out twice from one step in: widened by 1.1 each time, then held at the axis.
  d.e.apply_zoom_step(1, 5, 50);
  d.e.apply_zoom_step(1, 5, 50);
  EXPECT_EQ(d.view(), (std::array<double, 4>{0, 10, 0, 100}));
  EXPECT_FLOAT_EQ(d.e.x_zoom(), 1);
  EXPECT_FLOAT_EQ(d.e.y_zoom(), 1);
  // Zooming disabled: a step clears the zoom instead.
  d.e.apply_zoom_step(-1, 5, 50);
  d.e.setZoomEnabled(false);
  d.e.apply_zoom_step(-1, 5, 50);
  EXPECT_FLOAT_EQ(d.e.x_zoom(), 1);
  EXPECT_EQ(d.view(), (std::array<double, 4>{0, 10, 0, 100}));
}

TEST(GraphZoom, LockedAxisKeepsItsRangeButFollowsAPan) {
  Displayed d;
  d.e.apply_zoom_step(-1, 5, 50);
  d.e.apply_zoom_step(-1, 5, 50);
  d.e.set_zoom_locks(true, false);
  const auto before = d.view();
  d.e.apply_zoom_step(-1, 5, 50);
  EXPECT_EQ(d.view()[0], before[0]);
  EXPECT_EQ(d.view()[1], before[1]);
  EXPECT_LT(d.view()[3] - d.view()[2], before[3] - before[2]);
  const auto zoomed = d.view();
  d.e.apply_zoom_step(0, 4.5, 45);  // pan: both middles move, widths stay
  EXPECT_NEAR((d.view()[0] + d.view()[1]) / 2, 4.5, 1e-9);
  EXPECT_NEAR((d.view()[2] + d.view()[3]) / 2, 45, 1e-9);
  EXPECT_NEAR(d.view()[1] - d.view()[0], zoomed[1] - zoomed[0], 1e-9);
}

TEST(GraphZoomWidget, LockItemsAndResetZoom) {
  qel::testing::ShownGrapher s;
  s.g->RegisterData(rows_array({{0, 1, 5, 9}, {-2, 1, 5, 9}}));
  s.g->DisplayChart();
  s.g->lock_zoom_action(1)->setChecked(true);
  EXPECT_TRUE(s.g->engine().y_zoom_locked());
  EXPECT_FALSE(s.g->engine().x_zoom_locked());
  float xz = 2, xc = 0.5f, yz = 2, yc = 0.5f;
  ASSERT_TRUE(s.g->SetZoomValues(xz, xc, yz, yc));
  const auto view = s.g->engine().view_limits();
  QSignalSpy spy(s.g, &Grapher::ZoomChanged);
  s.g->ResetZoom();
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(s.g->engine().view_limits(), view);
  EXPECT_FLOAT_EQ(s.g->engine().x_zoom(), 2);
}

TEST(GraphZoomWidget, MenuOpensFromTheKeyboard) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Case& c : {Case{Qt::Key_Menu, Qt::NoModifier}, Case{Qt::Key_F10, Qt::ShiftModifier}}) {
    qel::testing::ShownGrapher s;
    ASSERT_FALSE(s.g->mnuPopUp()->isVisible());
    QTest::keyClick(s.g, c.key, c.modifiers);
    EXPECT_TRUE(s.g->mnuPopUp()->isVisible());
    s.g->mnuPopUp()->hide();
  }
}

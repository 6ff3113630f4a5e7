// The cursor modes on a real control: the tool bar's keys and buttons, the pointers, the
// guards of the picture's handlers and the dispatch, what each mode hands on, the status
// bar, the cross that follows the mouse, the sun picked by a shifted click, the replay of
// another viewer's actions and the mode change with a line in progress.
#include "qelgrid/viewer/grid_viewer.h"

#include "base/pattern_format.h"
#include "qelgrid/viewer/cursor/cursor_pointers.h"
#include "qelgrid/viewer/cursor/sun_direction.h"
#include "qelgrid/viewer/cursor/toolbar_keys.h"
#include "qelgrid/viewer/display/picture_box.h"
#include "support/comma_locale.h"
#include "viewer_cursor_double.h"
#include "viewer_picture_fixture.h"
#include "viewer_test_support.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

using qelgrid::testing::RecordingCursorViewer;
using qelgrid::testing::show_plain_window;
using Steps = std::vector<std::string>;

constexpr double kUnsetPx = -99999;

class ViewerCursorModesTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  // Window 1000..1100 by 500..550 on 400 x 200 pixels: pixel (px, py) is the grid point
  // (1000 + px / 4, 550 - py / 4).
  void SetUp() override {
    show_plain_window(v, {1000, 1100, 500, 550}, 400, 200);
    v.state().grid_loaded = true;
  }
  QAction* button(const char* key) { return v.findChild<QAction*>(QString::fromLatin1(key)); }
  QWidget* child(const char* name) { return v.findChild<QWidget*>(QString::fromLatin1(name)); }
  std::string panel(int n) const { return v.state().status_panels[static_cast<size_t>(n - 1)]; }
  qint32 replay(enumViewerEvent event, qint16 b, double zoom, double x, double y,
                DisplayLimits window = {}) {
    qint32 ierr = 99;
    v.setViewerSettingsD(event, b, zoom, x, y, window[0], window[1], window[2], window[3], ierr);
    return ierr;
  }

  RecordingCursorViewer v;
};

TEST_F(ViewerCursorModesTest, ToolbarKeysGiveTheirCodesAndModes) {
  struct Case {
    const char* key;
    int32_t code;
    enmCursorMode mode;
  };
  const Case cases[] = {
      {"menu", 1, CursorModeSelect},     {"select", 3, CursorModeSelect},
      {"zoomin", 4, CursorModeZoomin},   {"zoomout", 5, CursorModeZoomout},
      {"pan", 6, CursorModepan},         {"measure", 7, CursorModeMeasure},
      {"profile", 8, CursorModeProfile}, {"digitise", 9, CursorModeDigitise},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(toolbar_code_of_key(c.key), c.code);
    v.toolbar_button_click(4);
    v.events.clear();
    button(c.key)->trigger();
    EXPECT_EQ(v.cursor_section().mode, c.mode);
    ASSERT_EQ(v.events.size(), 1u);
    EXPECT_EQ(v.events[0].event, ToolbarClick);
    EXPECT_EQ(v.events[0].button, c.code);
  }
  EXPECT_EQ(toolbar_code_of_key("ruler"), 0);
  // A key the tool bar does not know: select mode and every mode button released.
  v.toolbar_button_click(4);
  v.toolbar_button_click(0);
  EXPECT_EQ(v.cursor_section().mode, CursorModeSelect);
  for (const char* key : {"select", "zoomin", "zoomout", "pan", "measure", "profile"})
    EXPECT_FALSE(button(key)->isChecked()) << key;
}

TEST_F(ViewerCursorModesTest, ModeButtonsShowTheChoiceAndDigitiseKeepsItsState) {
  button("digitise")->setChecked(true);
  struct Case {
    int32_t code;
    const char* pressed;
  };
  for (const Case c :
       {Case{5, "zoomout"}, Case{8, "profile"}, Case{1, "select"}, Case{7, "measure"}}) {
    SCOPED_TRACE(c.code);
    v.toolbar_button_click(c.code);
    for (const char* key : {"select", "zoomin", "zoomout", "pan", "measure", "profile"})
      EXPECT_EQ(button(key)->isChecked(), std::string(key) == c.pressed) << key;
    EXPECT_FALSE(button("menu")->isChecked());
    EXPECT_TRUE(button("digitise")->isChecked());
  }
}

TEST_F(ViewerCursorModesTest, ProfileStaysForZoomPanAndProfileOnly) {
  for (int32_t code : {0, 1, 3, 4, 5, 6, 7, 8, 9}) {
    SCOPED_TRACE(code);
    v.profile_section().shown = true;
    v.profile_section().line_px = {10, 20, 30, 40};
    child("Graph_profile")->show();
    child("Picture_profile")->show();
    v.toolbar_button_click(code);
    const bool kept = code == 4 || code == 5 || code == 6 || code == 8;
    EXPECT_EQ(v.profile_section().shown, kept);
    EXPECT_EQ(child("Graph_profile")->isHidden(), !kept);
    EXPECT_EQ(child("Picture_profile")->isHidden(), !kept);
    EXPECT_EQ(v.profile_section().line_px[0], kept ? 10 : kUnsetPx);
    EXPECT_EQ(v.profile_section().line_px[2], kept ? 30 : kUnsetPx);
  }
}

TEST_F(ViewerCursorModesTest, PointersAreTheNamedPicturesOfTheMode) {
  struct Case {
    int32_t code;
    const char* picture;  // none: the cross-hair
  };
  const Case cases[] = {{4, "CursorZoomIn"},  {5, "CursorZoomOut"}, {6, "CursorPan"},
                        {7, "CursorMeasure"}, {8, "CursorProfile"}, {3, nullptr},
                        {9, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    v.toolbar_button_click(c.code);
    const QCursor pointer = child("Picture_grid")->cursor();
    if (!c.picture) {
      EXPECT_EQ(pointer.shape(), Qt::CrossCursor);
      continue;
    }
    ASSERT_EQ(pointer.shape(), Qt::BitmapCursor);
    const QImage want = cursor_picture(c.picture).toImage();
    EXPECT_FALSE(want.isNull());
    EXPECT_EQ(pointer.pixmap().toImage().convertToFormat(want.format()), want);
  }
  EXPECT_TRUE(cursor_picture("CursorRuler").isNull());
}

TEST_F(ViewerCursorModesTest, MenuButtonShowsItsMenuOnlyForTheUserAndSelects) {
  v.toolbar_button_click(6);
  button("menu")->trigger();
  EXPECT_EQ(v.menus_shown, 1);
  EXPECT_FALSE(button("menu")->isChecked());
  EXPECT_TRUE(button("select")->isChecked());
  EXPECT_EQ(v.cursor_section().mode, CursorModeSelect);
  EXPECT_TRUE(child("Toolbar_Fennick")->isEnabled());
  // Replayed, the menu button shows no menu but hides the profile and selects.
  v.toolbar_button_click(6);
  v.profile_section().shown = true;
  EXPECT_EQ(replay(ToolbarClick, 1, 1, 0, 0), 0);
  EXPECT_EQ(v.menus_shown, 1);
  EXPECT_FALSE(v.profile_section().shown);
  EXPECT_EQ(v.cursor_section().mode, CursorModeSelect);
  EXPECT_TRUE(button("select")->isChecked());
}

TEST_F(ViewerCursorModesTest, ModeChangeDropsALineInProgress) {
  struct Case {
    const char* name;
    int32_t line_mode_code;  // measure 7 or profile 8
    int32_t code;
    enmCursorMode mode;
    const char* pressed;
  };
  const Case cases[] = {
      {"menu from measure", 7, 1, CursorModeSelect, "select"},
      {"menu from profile", 8, 1, CursorModeSelect, "select"},
      {"select", 7, 3, CursorModeSelect, "select"},
      {"profile from profile", 8, 8, CursorModeProfile, "profile"},
      {"zoom in from measure", 7, 4, CursorModeZoomin, "zoomin"},
      {"measure from profile", 8, 7, CursorModeMeasure, "measure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v.toolbar_button_click(c.line_mode_code);
    const QImage before = v.buffers().picture().copy();
    // A line from the start point (20, 20) follows the mouse to (100, 50).
    v.cursor_section().line_in_progress = true;
    v.cursor_section().rubber_band_kind = 1;
    v.cursor_section().rubber_band = {kUnsetPx, 0, 20, 20};
    v.picture_mouse_move(0, 0, 100, 50);
    ASSERT_NE(v.buffers().picture(), before);
    v.steps.clear();
    v.toolbar_button_click(c.code);
    EXPECT_FALSE(v.cursor_section().line_in_progress);
    EXPECT_EQ(v.buffers().picture(), before) << "the line's rubber band is removed";
    EXPECT_EQ(v.cursor_section().rubber_band[0], kUnsetPx);
    EXPECT_FALSE(v.profile_section().shown) << "no profile is made of a dropped line";
    EXPECT_TRUE(v.steps.empty());
    EXPECT_EQ(v.cursor_section().mode, c.mode);
    EXPECT_TRUE(button(c.pressed)->isChecked());
  }
}

TEST_F(ViewerCursorModesTest, NothingHappensWithoutAGridOrWhileBusy) {
  struct Case {
    const char* name;
    bool loaded, busy, timer;
  };
  const Case cases[] = {
      {"no grid", false, false, false},
      {"busy", true, true, false},
      {"the mouse-up timer runs", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridViewerState& s = v.state();
    s.grid_loaded = c.loaded;
    s.action_in_progress = c.busy;
    auto* timer = v.findChild<QTimer*>(QStringLiteral("TimerMouseUp"));
    if (c.timer) timer->start(60000);
    v.cursor_section().mode = CursorModeZoomin;
    v.cursor_section().position = {1, 2};
    v.events.clear();
    const QImage before = v.buffers().picture().copy();
    v.picture_mouse_down(1, 0, 40, 40);
    v.picture_mouse_move(1, 0, 60, 50);
    v.picture_mouse_up(1, 0, 60, 50);
    v.picture_mouse_move(0, 0, 70, 50);
    if (!c.timer) {
      replay(MouseDown, 1, 1, 1010, 540);
      replay(MouseMove, 0, 1, 1020, 540);
      replay(MouseUp, 1, 1, 1020, 540);
    }
    EXPECT_TRUE(v.steps.empty());
    EXPECT_EQ(v.cursor_section().position, (std::array<double, 2>{1, 2}));
    EXPECT_EQ(v.state().status_panels, (std::array<std::string, 7>{}));
    EXPECT_EQ(v.buffers().picture(), before);
    EXPECT_EQ(s.action_in_progress, c.busy) << "a replay leaves another action's flag alone";
    // The picture's handlers are off while the timer runs; otherwise they still tell the host.
    EXPECT_EQ(v.events.size(), c.timer ? 0u : 4u);
    timer->stop();
    s.action_in_progress = false;
    s.grid_loaded = true;
  }
}

TEST_F(ViewerCursorModesTest, HandlerEnteredFromItsOwnEventDoesNothing) {
  v.toolbar_button_click(4);
  int nested = 0;
  QObject::connect(&v, &GridViewer::ViewerEventActionD, [&] {
    ++nested;
    v.picture_mouse_down(1, 0, 90, 90);
    v.picture_mouse_up(1, 0, 90, 90);
  });
  v.steps.clear();
  v.picture_mouse_down(1, 0, 40, 30);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(v.steps, Steps{"start_drag 1 1 40 30"});
}

TEST_F(ViewerCursorModesTest, EachModeHandsTheEventToItsStep) {
  struct Case {
    const char* name;
    enmCursorMode mode;
    enumViewerEvent event;
    qint16 button;
    int32_t x, y;
    Steps steps;
    bool select_drag = false, profile_shown = false;
    double zoom = 1;
  };
  const std::vector<Case> cases{
      {"measure, left press", CursorModeMeasure, MouseDown, 1, 40, 30, {"line_mouse_down 40 30"}},
      {"measure, right press", CursorModeMeasure, MouseDown, 2, 40, 30, {}},
      {"profile, left press", CursorModeProfile, MouseDown, 1, 4, 3, {"line_mouse_down 4 3"}},
      {"zoom in, left", CursorModeZoomin, MouseDown, 1, 40, 30, {"start_drag 1 1 40 30"}},
      {"zoom out, middle", CursorModeZoomout, MouseDown, 4, 40, 30, {"start_drag 2 4 40 30"}},
      {"pan, right", CursorModepan, MouseDown, 2, 40, 30, {"start_drag 3 2 40 30"}},
      {"select, left", CursorModeSelect, MouseDown, 1, 40, 30, {"start_drag 0 1 40 30"}},
      {"select, middle zoomed",
       CursorModeSelect,
       MouseDown,
       4,
       40,
       30,
       {"overview_pan_start 1 4 40 30"},
       false,
       false,
       2},
      {"select, middle full view", CursorModeSelect, MouseDown, 4, 40, 30, {}},
      {"digitise, left", CursorModeDigitise, MouseDown, 1, 40, 30, {}},
      {"digitise, middle zoomed",
       CursorModeDigitise,
       MouseDown,
       4,
       40,
       30,
       {"overview_pan_start 1 4 40 30"},
       false,
       false,
       2},
      {"measure, move", CursorModeMeasure, MouseMove, 0, 41, 31, {"line_mouse_move 0 41 31"}},
      {"overview, move",
       CursorOverViewPan,
       MouseMove,
       0,
       41,
       31,
       {"overview_rectangle_move 41 31"}},
      {"zoom in, drag", CursorModeZoomin, MouseMove, 1, 41, 31, {"drag_move 1 41 31"}},
      {"select drag", CursorModeSelect, MouseMove, 1, 41, 31, {"drag_move 1 41 31"}, true},
      {"select, left held", CursorModeSelect, MouseMove, 1, 41, 31, {}},
      {"pan, no button", CursorModepan, MouseMove, 0, 41, 31, {}},
      {"pan, released away", CursorModepan, MouseUp, 1, 41, 31, {"pan_end 41 31"}},
      {"pan, released at the start", CursorModepan, MouseUp, 1, 10, 20, {}},
      {"select, right released away", CursorModeSelect, MouseUp, 2, 41, 31, {"pan_end 41 31"}},
      {"select, left released away", CursorModeSelect, MouseUp, 1, 41, 31, {}},
      {"overview, released", CursorOverViewPan, MouseUp, 4, 41, 31, {"overview_pan_end 41 31"}},
      {"zoom out, released", CursorModeZoomout, MouseUp, 1, 41, 31, {"zoom_end 41 31"}},
      {"profile shown, released",
       CursorModeZoomin,
       MouseUp,
       1,
       41,
       31,
       {"zoom_end 41 31", "profile_mouse_up 41 31"},
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridViewerState& s = v.state();
    v.cursor_section().mode = c.mode;
    v.cursor_section().select_drag = c.select_drag;
    v.profile_section().shown = c.profile_shown;
    s.zoom_scale = c.zoom;
    v.cursor_section().drag_box_px = {10, 10, 20, 20};
    v.steps.clear();
    switch (c.event) {
      case MouseDown:
        v.picture_mouse_down(c.button, 0, c.x, c.y);
        break;
      case MouseMove:
        v.picture_mouse_move(c.button, 0, c.x, c.y);
        break;
      default:
        v.picture_mouse_up(c.button, 0, c.x, c.y);
        break;
    }
    EXPECT_EQ(v.steps, c.steps);
    EXPECT_FALSE(s.action_in_progress);
  }
}

TEST_F(ViewerCursorModesTest, MouseUpEndsASelectDragAndTheWidePen) {
  struct Case {
    const char* name;
    enmCursorMode mode;
    bool select_drag, profile_shown, line;
    enmCursorMode after;
    int32_t pen;
  };
  const Case cases[] = {
      {"select-mode pan", CursorModepan, true, false, false, CursorModeSelect, 1},
      {"with a profile shown", CursorModeZoomin, true, true, false, CursorModeSelect, 1},
      {"overview pan", CursorOverViewPan, false, false, false, CursorModeSelect, 1},
      {"zoom mode", CursorModeZoomin, false, false, false, CursorModeZoomin, 1},
      {"a line is drawn", CursorModeMeasure, false, false, true, CursorModeMeasure, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v.cursor_section().mode = c.mode;
    v.cursor_section().select_drag = c.select_drag;
    v.profile_section().shown = c.profile_shown;
    v.cursor_section().line_in_progress = c.line;
    v.cursor_section().picture_pen_width = 3;
    v.cursor_section().drag_moved = true;
    v.cursor_section().rubber_band = {5, 6, 7, 8};
    v.picture_mouse_up(2, 0, 30, 30);
    EXPECT_EQ(v.cursor_section().mode, c.after);
    EXPECT_FALSE(v.cursor_section().select_drag);
    EXPECT_FALSE(v.cursor_section().drag_moved);
    EXPECT_EQ(v.cursor_section().picture_pen_width, c.pen);
    // Without a profile the rubber band's anchor goes, except for a line being drawn.
    const bool anchor_kept = c.profile_shown || c.mode == CursorModeMeasure;
    EXPECT_EQ(v.cursor_section().rubber_band[2], anchor_kept ? 7 : kUnsetPx);
    v.cursor_section().line_in_progress = false;
    v.profile_section().shown = false;
  }
}

TEST_F(ViewerCursorModesTest, StatusBarShowsTheCursorWhereTheModeSays) {
  v.toolbar_button_click(4);
  v.set_status_panel(6, "12.0");
  v.set_status_panel(7, "45.0");
  v.picture_mouse_move(0, 0, 41, 30);  // (1010.25, 542.5)
  EXPECT_EQ(panel(1), std::string("1010.3"));
  EXPECT_EQ(panel(2), std::string("542.5"));
  EXPECT_EQ(panel(6), std::string());
  EXPECT_EQ(panel(7), std::string());
  // Measure mode keeps the line's panels; a line being drawn shows the cursor in 4 and 5.
  v.toolbar_button_click(7);
  v.set_status_panel(6, "12.0");
  v.cursor_section().line_in_progress = true;
  v.picture_mouse_move(0, 0, 80, 40);  // (1020, 540)
  EXPECT_EQ(panel(6), std::string("12.0"));
  EXPECT_EQ(panel(4), std::string("1020.0"));
  EXPECT_EQ(panel(5), std::string("540.0"));
  EXPECT_EQ(panel(1), std::string("1010.3"));
  v.cursor_section().line_in_progress = false;
  // The coordinate display transform: a shift of (+500000, +7000000).
  double x1 = 0, y1 = 0, s1 = 500000, t1 = 7000000, x2 = 100, y2 = 0, s2 = 500100, t2 = 7000000;
  int32_t ierr = 0;
  v.DefineCoordDisplayTransformD(x1, y1, s1, t1, x2, y2, s2, t2, ierr);
  ASSERT_EQ(ierr, 0);
  v.toolbar_button_click(3);
  v.picture_mouse_move(0, 0, 0, 0);  // (1000, 550)
  EXPECT_EQ(panel(4), std::string("501000.0"));
  EXPECT_EQ(panel(5), std::string("7000550.0"));
  EXPECT_EQ(panel(1), std::string("1000.0"));
}

class CommaLocaleViewerStatusBar : public ViewerCursorModesTest {};

TEST_F(CommaLocaleViewerStatusBar, ReadOutsKeepTheDecimalPoint) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  v.picture_mouse_move(0, 0, 41, 30);
  EXPECT_EQ(panel(1), "1010.3");
  EXPECT_EQ(panel(2), "542.5");
  v.setSunIlluminated(true);
  v.picture_mouse_down(1, 1, 200, 75);
  EXPECT_EQ(panel(4), "0.0");
  EXPECT_EQ(panel(5), "60.0");
}

TEST_F(ViewerCursorModesTest, CrossFollowsTheMouseOnlyInsideThePicture) {
  const QImage blank = v.buffers().picture().copy();
  struct Case {
    qint16 button;
    int x, y;
    bool follows;
  };
  for (const Case c : {Case{0, 0, 0, true}, Case{0, 400, 200, true}, Case{0, 401, 100, false},
                       Case{0, 50, -1, false}, Case{1, 60, 60, false}, Case{0, 200, 100, true}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const std::array<double, 4> before = v.cursor_section().rubber_band;
    v.picture_mouse_move(c.button, 0, static_cast<float>(c.x), static_cast<float>(c.y));
    if (c.follows) {
      EXPECT_EQ(v.cursor_section().rubber_band[0], c.x);
      EXPECT_EQ(v.cursor_section().rubber_band[1], c.y);
    } else {
      EXPECT_EQ(v.cursor_section().rubber_band, before);
    }
  }
  // The cross stands only at its last place: drawn over the old one, that one went.
  const QImage& picture = v.buffers().picture();
  EXPECT_EQ(picture.pixel(205, 100), qRgb(0, 0, 0));
  EXPECT_EQ(picture.pixel(5, 1), blank.pixel(5, 1));
  EXPECT_EQ(picture.pixel(395, 200 - 1), blank.pixel(395, 199));
}

TEST_F(ViewerCursorModesTest, ShiftedClickOnAShadedDataGridSetsTheSun) {
  struct Case {
    const char* name;
    qint16 shift;
    bool shading, colour_image;
    enmCursorMode mode;
    float x, y;  // the picture's centre is (200, 100), a quarter of its height 50
    qint16 reported;
    float azimuth, inclination;
    Steps steps;
  };
  const std::vector<Case> cases{
      {"east, on the horizon", 1, true, false, CursorModeSelect, 250, 100, 11, 90, 5.73f, {}},
      {"north, half way", 1, true, false, CursorModeDigitise, 200, 75, 11, 0, 60, {}},
      {"south", 1, true, false, CursorModeSelect, 200, 125, 11, 180, 60, {}},
      {"the centre", 1, true, false, CursorModeSelect, 200, 100, 11, 90, 45, {}},
      {"shading off",
       1,
       false,
       false,
       CursorModeSelect,
       250,
       100,
       1,
       90,
       45,
       {"start_drag 0 1 250 100"}},
      {"colour image",
       1,
       true,
       true,
       CursorModeSelect,
       250,
       100,
       1,
       90,
       45,
       {"start_drag 0 1 250 100"}},
      {"Ctrl and Shift",
       3,
       true,
       false,
       CursorModeSelect,
       250,
       100,
       1,
       90,
       45,
       {"start_drag 0 1 250 100"}},
      {"zoom mode drags",
       1,
       true,
       false,
       CursorModeZoomin,
       200,
       75,
       11,
       90,
       45,
       {"start_drag 1 11 200 75"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v.setSunIlluminated(c.shading);
    GridViewerState& s = v.state();
    s.is_picture = c.colour_image;
    v.cursor_section().mode = c.mode;
    v.display_section().sun_azimuth = 90;
    v.display_section().sun_inclination = 45;
    v.loads.clear();
    v.steps.clear();
    v.events.clear();
    v.picture_mouse_down(1, c.shift, c.x, c.y);
    ASSERT_EQ(v.events.size(), 1u);
    EXPECT_EQ(v.events[0].button, c.reported);
    EXPECT_NEAR(v.display_section().sun_azimuth, c.azimuth, 0.01);
    EXPECT_NEAR(v.display_section().sun_inclination, c.inclination, 0.01);
    EXPECT_EQ(v.steps, c.steps);
    const bool picked = c.steps.empty();
    EXPECT_EQ(v.loads, picked ? std::vector<bool>{false} : std::vector<bool>{});
    if (picked) {
      EXPECT_EQ(panel(4), kestrine::base::format_pattern(c.azimuth, "0.0"));
      EXPECT_EQ(panel(5),
                kestrine::base::format_pattern(v.display_section().sun_inclination, "0.0"));
    }
  }
}

TEST(ViewerSunDirection, PointsGiveBearingAndHeight) {
  struct Case {
    float x, y, azimuth, inclination;
  };
  for (const Case c : {Case{0, 1, 0, 5.732f}, Case{1, 0, 90, 5.732f}, Case{0, -0.5f, 180, 60},
                       Case{-0.5f, 0, 270, 60}, Case{0.5f, 0.5f, 45, 45}, Case{0, 0, 90, 33}}) {
    float azimuth = 0, inclination = 33;
    sun_direction_from_point(c.x, c.y, azimuth, inclination);
    EXPECT_NEAR(azimuth, c.azimuth, 1e-3) << c.x << "," << c.y;
    EXPECT_NEAR(inclination, c.inclination, 1e-3) << c.x << "," << c.y;
  }
}

TEST_F(ViewerCursorModesTest, ReplayChecksZoomAndScaleThenActsAtTheNearestPixel) {
  GridViewerState& s = v.state();
  const DisplayLimits window = s.display_window;
  EXPECT_EQ(replay(MouseDblClick, 0, 0, 1010, 520, {1000, 1010, 510, 520}), -1);
  EXPECT_EQ(s.display_window, window);
  EXPECT_EQ(s.zoom_scale, 1);
  // A double click sets zoom, centre and window, fitted to the picture's aspect of 2, and
  // repaints: the overlay is drawn again for the new window.
  int32_t index = 1, colour = 0x0000FF, can_select = 1;
  double mx = 1025, my = 505;
  v.DrawMarkerD(mx, my, index, colour, can_select);
  v.reset_overlay_buffer();
  EXPECT_EQ(replay(MouseDblClick, 0, 2, 1025, 505, {1000, 1050, 500, 510}), 0);
  EXPECT_TRUE(v.buffers().drawing_on_picture());
  EXPECT_EQ(v.buffers().picture().pixel(200, 100), qRgb(255, 0, 0));
  EXPECT_EQ(s.zoom_scale, 2);
  EXPECT_EQ(s.view_centre_x, 1025);
  EXPECT_EQ(s.view_centre_y, 505);
  EXPECT_EQ(s.display_window, (DisplayLimits{1000, 1050, 492.5, 517.5}));
  EXPECT_DOUBLE_EQ(s.units_per_pixel, 0.125);
  // Pixels of replayed points are the nearest integers, halves to even: 10.5 gives 10,
  // 11.5 gives 12.
  v.cursor_section().mode = CursorModeZoomin;
  v.steps.clear();
  EXPECT_EQ(replay(MouseDown, 1, 2, 1000 + 10.5 * 0.125, 492.5 + (200 - 11.5) * 0.125), 0);
  EXPECT_EQ(v.steps, Steps{"start_drag 1 1 10 12"});
  // Without a scale nothing is replayed.
  s.units_per_pixel = 0;
  qint32 ierr = 5;
  v.apply_viewer_settings(MouseDown, 1, 2, 1010, 500, s.display_window, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(v.steps.size(), 1u);
}

}  // namespace
}  // namespace qelgrid::viewer

namespace qelgrid::viewer {
namespace {

TEST(ViewerPictureBoxMouse, ButtonsAndShiftStateAreCountedAsTheHandlersTakeThem) {
  QImage shown;
  PictureBox box(shown, nullptr);
  box.resize(100, 100);
  struct Got {
    const char* handler;
    qint16 button, shift;
    float x, y;
  };
  std::vector<Got> got;
  const auto record = [&got](const char* name) {
    return [&got, name](qint16 b, qint16 s, float x, float y) {
      got.push_back({name, b, s, x, y});
    };
  };
  box.on_mouse_down = record("down");
  box.on_mouse_move = record("move");
  box.on_mouse_up = record("up");
  struct Case {
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons held;
    Qt::KeyboardModifiers modifiers;
    const char* handler;
    qint16 code, shift;
  };
  const Case cases[] = {
      {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, "down", 1, 1},
      {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton,
       Qt::ShiftModifier | Qt::ControlModifier, "down", 2, 3},
      {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, Qt::AltModifier, "down", 4, 4},
      {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::MiddleButton, Qt::NoModifier, "move",
       5, 0},
      {QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, Qt::NoModifier, "up", 2, 0},
  };
  for (const Case& c : cases) {
    got.clear();
    QMouseEvent e(c.type, QPointF(12.5, 30.25), QPointF(12.5, 30.25), c.button, c.held,
                  c.modifiers);
    QCoreApplication::sendEvent(&box, &e);
    ASSERT_EQ(got.size(), 1u) << c.handler;
    EXPECT_STREQ(got[0].handler, c.handler);
    EXPECT_EQ(got[0].button, c.code) << c.handler;
    EXPECT_EQ(got[0].shift, c.shift) << c.handler;
    EXPECT_EQ(got[0].x, 12.5f);
    EXPECT_EQ(got[0].y, 30.25f);
  }
}

}  // namespace
}  // namespace qelgrid::viewer

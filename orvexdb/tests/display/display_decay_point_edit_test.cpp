// Picking and dragging decay points on the repeat graph.
#include "decay_edit_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orvex::display::testing {
namespace {

class DecayPointEditTest : public DecayEditTest {
 protected:
  void SetUp() override {
    DecayEditTest::SetUp();
    repeats({{10, 8, 6, 4, 2}, {20, 16, 12, 8, 4}});
  }
  // The red overlay lines drawn since the calls were last cleared.
  std::vector<RecordingGraph::Line> overlay() { return data_.lines; }
  void forget_calls() {
    data_.calls.clear();
    data_.lines.clear();
  }
};

TEST_F(DecayPointEditTest, APickShowsItselfSelectsTheRepeatAndStartsTheTimerButAClickEditsNothing) {
  pick(2, 3);
  EXPECT_EQ(display_controls().StatusBar_display[1], "Group 2");
  EXPECT_EQ(display_controls().StatusBar_display[2], "Series 3");
  EXPECT_EQ(display_controls().StatusBar_display[3], "DataPoint 3");
  EXPECT_EQ(d().Timer_decay_edit->interval(), 250);
  EXPECT_TRUE(d().Timer_decay_edit->enabled());
  EXPECT_EQ(n().decay_drag_state, -1);
  EXPECT_EQ(d().decay_pick.repeat_row, 2);
  EXPECT_EQ(d().decay_pick.display_index, 2);
  EXPECT_EQ(v().current_repeat, 2);
  EXPECT_EQ(e().Grid_station_values.Row, 2);
  EXPECT_EQ(e().Grid_station_values.TopRow, 2);
  EXPECT_EQ(e().Grid_station_values.ColSel, e().Grid_station_values.columns - 1);
  // The null buttons come up; Save and Undo stay hidden while nothing is pending.
  EXPECT_TRUE(c().decay_edit_buttons_visible[4]);
  EXPECT_TRUE(c().decay_edit_buttons_visible[5]);
  EXPECT_FALSE(c().decay_edit_buttons_visible[0]);

  // Released before the timer fires: the timer stops and a later move edits nothing.
  release();
  EXPECT_FALSE(d().Timer_decay_edit->enabled());
  move(1.5);
  EXPECT_EQ(workings(2), (std::vector<float>{20, 16, 12, 8, 4}));
  EXPECT_EQ(n().pending_decay_edits, 0);
  EXPECT_FALSE(data_.called("ClearSavedGraphics"));
}

// A click held past the timer is still a click: a move of the held button that stays
// where the button went down (a jitter of the hand) changes no value; moving off it drags.
TEST_F(DecayPointEditTest, AClickHeldPastTheTimerEditsNothingUntilThePointerLeavesThePress) {
  struct Move {
    float x, y;
    double yp;
  };
  // Point 3 of repeat 2 pressed at (500, 400) and held past the timer through the moves.
  auto press_and_move = [this](const std::vector<Move>& moves) {
    pick(2, 3);
    Grapher32_data_MouseDown(1, 0, 500, 400);
    fire();
    for (const Move& m : moves) Grapher32_data_MouseMove(1, 0, m.x, m.y, 1, 300, m.yp, -1e32, 0);
    Grapher32_data_MouseUp(1, 0, moves.back().x, moves.back().y);
  };
  press_and_move({{500, 400, 12.4}, {515, 390, 12.6}});
  EXPECT_EQ(workings(2), (std::vector<float>{20, 16, 12, 8, 4}));
  EXPECT_EQ(n().pending_decay_edits, 0);
  EXPECT_FALSE(decay_edit_pending(2));
  EXPECT_FALSE(c().decay_edit_buttons_visible[0]);
  // The null buttons the pick showed stay up.
  EXPECT_TRUE(c().decay_edit_buttons_visible[5]);

  press_and_move({{500, 400, 12.4}, {500, 250, 14.0}});
  EXPECT_EQ(workings(2), (std::vector<float>{20, 16, 14, 8, 4}));
  EXPECT_EQ(n().pending_decay_edits, 1);
}

TEST_F(DecayPointEditTest, APickBeyondTheSixthRepeatScrollsTheStripToIt) {
  repeats(std::vector<std::vector<float>>(8, {5, 4, 3}));
  pick(8, 2);
  EXPECT_TRUE(e().HScroll_repeat.visible);
  EXPECT_EQ(e().HScroll_repeat.value, 2);
  EXPECT_EQ(e().strip[5].caption, "8");
  EXPECT_EQ(v().current_repeat, 8);
  pick(3, 2);
  EXPECT_EQ(e().HScroll_repeat.value, 0);
  EXPECT_EQ(v().current_repeat, 3);
}

// Curves whose plotted values are not the working values (column 4) arm no drag: a drag
// there would change values the user does not see.
TEST_F(DecayPointEditTest, OnlyCurvesThatPlotTheWorkingValuesCanBeDragged) {
  struct Case {
    const char* name;
    std::function<void()> set;
    int32_t point;
    bool armed;
  };
  const std::vector<Case> cases = {
      {"time-domain IP", [] {}, 3, true},
      {"time series", [this] { v().display_readings[1].SamplesPerSecond = 100; }, 3, false},
      {"CSEM", [this] { v().display_survey_type = 10; }, 3, false},
      {"Raw", [this] { prefs().display_raw_decay = 1; }, 3, false},
      {"TEM (column 3)", [this] { v().loaded_survey_type = 4; }, 3, false},
      {"frequency Magnitude", [this] { v().loaded_data_type = 2, v().cr_plot_mode = kMagnitude; },
       3, true},
      {"decoupled first frequency",
       [this] { v().loaded_data_type = 2, v().cr_plot_mode = kMagnitude; }, 1, false},
      {"frequency Phase", [this] { v().loaded_data_type = 2, v().cr_plot_mode = kPhase; }, 3,
       false},
      {"frequency Real", [this] { v().loaded_data_type = 2, v().cr_plot_mode = kReal; }, 3, false},
      {"frequency Spectral", [this] { v().loaded_data_type = 2, v().cr_plot_mode = kSpectral; }, 3,
       false},
  };
  for (const Case& k : cases) {
    repeats({{10, 8, 6, 4, 2}, {20, 16, 12, 8, 4}});
    reset_decay_edit_state();
    c().decay_edit_buttons_visible = {};
    prefs().display_raw_decay = 0;
    v().cr_plot_mode = 0;
    k.set();
    pick(1, k.point);
    EXPECT_EQ(d().Timer_decay_edit->enabled(), k.armed) << k.name;
    EXPECT_EQ(c().decay_edit_buttons_visible[4], k.armed) << k.name;
    // The status and the repeat selection follow the pick either way.
    EXPECT_EQ(display_controls().StatusBar_display[1], "Group 1") << k.name;
    EXPECT_EQ(v().current_repeat, 1) << k.name;
  }
}

TEST_F(DecayPointEditTest, TheAverageCurveAndSkippedRepeatsStandForNoRepeat) {
  // Repeat 1 has its IP off and is not drawn: shown repeat 1 is repeat row 2.
  v().display_readings[1].UseIP = 0;
  e().Check_average = true;
  redraw();
  pick(1, 2);
  EXPECT_TRUE(d().Timer_decay_edit->enabled());
  EXPECT_EQ(d().decay_pick.repeat_row, 2);
  EXPECT_EQ(v().current_repeat, 2);
  fire();
  move(3);
  EXPECT_EQ(working(2, 2), 3);
  EXPECT_EQ(working(1, 2), 8);
  release();
  // The average after the drawn repeat is no repeat: nothing is armed.
  reset_decay_edit_state();
  pick(2, 2);
  EXPECT_FALSE(d().Timer_decay_edit->enabled());
  EXPECT_EQ(display_controls().StatusBar_display[1], "Group 2");
  e().Check_repeats = false;
  pick(1, 2);
  EXPECT_FALSE(d().Timer_decay_edit->enabled());
}

TEST_F(DecayPointEditTest, ASingleWindowDragMovesThatWindowDrawsTheBandAndShowsTheChargeability) {
  pick(1, 3);
  fire();
  EXPECT_TRUE(d().decay_drag_active);
  EXPECT_EQ(n().decay_drag_state, 0);
  EXPECT_EQ(d().decay_pick.series, 0);
  forget_calls();
  move(7.5);
  EXPECT_EQ(workings(1), (std::vector<float>{10, 8, 7.5f, 4, 2}));
  EXPECT_EQ(workings(2), (std::vector<float>{20, 16, 12, 8, 4}));
  EXPECT_EQ(n().decay_drag_state, 1);
  EXPECT_EQ(n().pending_decay_edits, 1);
  EXPECT_TRUE(decay_edit_pending(1));
  EXPECT_EQ(v().display_readings[1].DecayEdited, -1);
  // The overlay: erased, the neighbours joined through the cursor in red, then shown.
  const std::vector<std::string> expected_calls = {"ClearSavedGraphics", "DrawLine", "DrawLine",
                                                   "DrawGraphics"};
  EXPECT_EQ(data_.calls, expected_calls);
  ASSERT_EQ(overlay().size(), 2u);
  EXPECT_EQ(overlay()[0].x1, 200);
  EXPECT_EQ(overlay()[0].y1, 8);
  EXPECT_EQ(overlay()[0].x2, 300);
  EXPECT_EQ(overlay()[0].y2, 7.5);
  EXPECT_EQ(overlay()[1].x2, 400);
  EXPECT_EQ(overlay()[1].y2, 4);
  for (const auto& l : overlay()) {
    EXPECT_EQ(l.colour, 255);
    EXPECT_EQ(l.width, 2);
  }
  // Mx over 150..450 ms: windows 2 to 4; the total over all five windows.
  EXPECT_FLOAT_EQ(static_cast<float>(v().display_readings[1].Mx), (8 + 7.5f + 4) / 3);
  EXPECT_TRUE(d().Text_edit_decay_mx.visible);
  EXPECT_EQ(d().Text_edit_decay_mx.text, "6.50 / 6.30");
  EXPECT_EQ(d().Text_edit_decay_mx.left, 530);
  EXPECT_EQ(d().Text_edit_decay_mx.top, static_cast<int32_t>(400 - 1.25 * 285));
  EXPECT_FALSE(c().decay_edit_buttons_visible[4]);
  EXPECT_FALSE(c().decay_edit_buttons_visible[5]);
  EXPECT_EQ(display_controls().StatusBar_display[1], "Decay");
  EXPECT_EQ(display_controls().StatusBar_display[3], "7.5000");
}

TEST_F(DecayPointEditTest, TheReleaseRedrawsTheGraphOnceAndInvalidatesEveryPanel) {
  pick(1, 3);
  fire();
  move(7);
  move(6.5);
  const int32_t before = panel_[1].invalidated;
  forget_calls();
  release();
  EXPECT_FALSE(d().decay_drag_active);
  EXPECT_FALSE(d().Text_edit_decay_mx.visible);
  EXPECT_EQ(data_.calls.front(), "ClearSavedGraphics");
  EXPECT_EQ(std::count(data_.calls.begin(), data_.calls.end(), "DisplayChart"), 1);
  EXPECT_TRUE(v().decay_graph_valid);
  EXPECT_EQ(data_.ys(1)[2], 6.5);
  EXPECT_EQ(panel_[1].invalidated, before + 1);
  for (size_t b = 0; b < 4; ++b) EXPECT_TRUE(c().decay_edit_buttons_visible[b]) << b;
  EXPECT_TRUE(c().repeat.decay_save_enabled[0]);
  EXPECT_TRUE(c().repeat.decay_save_enabled[1]);

  // A move without a button ends the drag the same way.
  pick(2, 2);
  fire();
  move(15);
  forget_calls();
  move(14, 0, 0);
  EXPECT_FALSE(d().decay_drag_active);
  EXPECT_EQ(working(2, 2), 15);
  EXPECT_EQ(std::count(data_.calls.begin(), data_.calls.end(), "DisplayChart"), 1);
}

TEST_F(DecayPointEditTest, DuringTheDragOnlyPanelsColouringChargeabilityAreRedrawn) {
  panel_[0].colour_index = 5;
  pick(1, 2);
  fire();
  move(9);
  EXPECT_EQ(panel_[0].invalidated, 1);
  EXPECT_EQ(panel_[1].invalidated, 0);
  EXPECT_FALSE(panel_[0].updates.empty());
  EXPECT_FALSE(panel_[0].updates.back());
}

TEST_F(DecayPointEditTest, TheBandLeavesOutAbsentNeighboursAndNullWindowsNeverChange) {
  repeats({{10, 8, 6}, {-9999, 5, -9999}, {7, -9999, 3}});
  // The first window: one segment to the second.
  pick(1, 1);
  fire();
  forget_calls();
  move(11);
  ASSERT_EQ(overlay().size(), 1u);
  EXPECT_EQ(overlay()[0].x1, 100);
  EXPECT_EQ(overlay()[0].y1, 11);
  EXPECT_EQ(overlay()[0].x2, 200);
  release();

  // Both neighbours null: nothing drawn, the value still edited.
  pick(2, 2);
  fire();
  forget_calls();
  move(4);
  EXPECT_TRUE(overlay().empty());
  EXPECT_EQ(working(2, 2), 4);
  release();

  // A null window dragged stays null, yet counts as an edit of its repeat.
  pick(3, 2);
  fire();
  move(5);
  EXPECT_EQ(working(3, 2), -9999);
  EXPECT_TRUE(decay_edit_pending(3));
  EXPECT_EQ(n().pending_decay_edits, 3);
}

TEST_F(DecayPointEditTest, AShiftDragMovesTheWholeDecayAndReleasingShiftMovesOnlyThePickedWindow) {
  repeats({{10, 8, 6, 4, -9999}});
  std::vector<int32_t> states;
  auto state = [&] { states.push_back(n().decay_drag_state); };
  pick(1, 3);
  state();
  fire();
  state();
  move(6);
  state();
  // Shift: the band becomes the whole decay and every non-null window moves alike.
  move(7, 1);
  state();
  EXPECT_EQ(workings(1), (std::vector<float>{11, 9, 7, 5, -9999}));
  move(8, 1);
  EXPECT_EQ(workings(1), (std::vector<float>{12, 10, 8, 6, -9999}));
  EXPECT_EQ(d().decay_drag_line.count, 5);
  // Shift released: only the picked window moves; the whole decay stays drawn.
  data_.lines.clear();
  move(9);
  state();
  EXPECT_EQ(workings(1), (std::vector<float>{12, 10, 9, 6, -9999}));
  EXPECT_EQ(data_.lines.size(), 3u);
  // Shift again: the decay follows from where the window is, without a jump.
  move(9.5, 1);
  state();
  EXPECT_EQ(workings(1), (std::vector<float>{12.5f, 10.5f, 9.5f, 6.5f, -9999}));
  EXPECT_EQ(states, (std::vector<int32_t>{-1, 0, 1, 2, 3, 2}));
  EXPECT_EQ(n().pending_decay_edits, 1);
}

}  // namespace
}  // namespace orvex::display::testing

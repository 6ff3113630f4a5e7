// Moving the current cell with the panels' navigation keys over a 3 x 3 grid, the line
// moves of single-level data, and what happens to unsaved decay edits on the way.
#include "../support/display_interaction_test_support.h"

#include "display/decay/decay_edit_saving.h"
#include "mainwin/panels/cell_navigation.h"
#include "processing/processing_state.h"

namespace orvex::display::testing {
namespace {

using kestrine::prompt::Answer;
using mainwin::SelectNextRepeat;

enum Direction : int16_t { Home, Up, PageUp, Left, Right, End, Down, PageDown };

// Cells as (plot point, pseudodepth).
using Cell = std::pair<double, double>;

class CellNavigationTest : public DisplayInteractionTest {
 protected:
  // Readings at plot points 10, 20, 30 and depths 10, 20, 30 of line 100N (handle 3),
  // but for the cells left out.
  void grid(const std::vector<Cell>& left_out = {}) {
    for (double depth : {10.0, 20.0, 30.0})
      for (double point : {10.0, 20.0, 30.0}) {
        bool skipped = false;
        for (const Cell& c : left_out) skipped = skipped || c == Cell{point, depth};
        if (!skipped)
          display_reading(lines_[0], {{"PlotPoint", Value(point)}, {"PseudoDepth", Value(depth)}});
      }
    click(3);
  }
  void go_to(const Cell& cell) {
    for (int32_t i = 1; i <= v().plot_point_count; ++i)
      if (v().display_plot_points[static_cast<size_t>(i)] == cell.first) v().current_plot_point = i;
    for (int32_t j = 1; j <= v().level_count; ++j)
      if (v().display_levels[static_cast<size_t>(j)] == cell.second) v().current_level = j;
  }
  Cell current() {
    return {v().display_plot_points.at(static_cast<size_t>(v().current_plot_point)),
            v().display_levels.at(static_cast<size_t>(v().current_level))};
  }
  // The decay editor's saving and undoing, as the editor does it: the pending count goes
  // to 0, unless a failing save is asked for.
  void install_save_double(bool save_fails = false) {
    modes_.clear();
    save_ = [this, save_fails](int16_t mode) {
      modes_.push_back(mode);
      if (!(mode == 2 && save_fails)) node_display_state().pending_decay_edits = 0;
    };
  }
  void pending_edits() {
    node_display_state().pending_decay_edits = 2;
    node_display_state().decay_drag_state = 1;
    c().decay_edit_buttons_visible.fill(true);
  }
  // Saves nothing unless a test installs its double.
  DecayEditSave save_ = [](int16_t) {};
  std::vector<int16_t> modes_;
};

TEST_F(CellNavigationTest, EachKeyStepsThroughItsOrderWithWrapAround) {
  grid();
  struct Case {
    const char* what;
    Cell from;
    Direction key;
    Cell to;
  } cases[] = {
      {"Right on the last cell of the deepest level wraps to the first", {30, 30}, Right, {10, 10}},
      {"Right moves along the level", {10, 20}, Right, {20, 20}},
      {"Right at a level's end goes to the next level", {30, 10}, Right, {10, 20}},
      {"Left at the first cell wraps to the last", {10, 10}, Left, {30, 30}},
      {"Up on the first cell of the point order wraps to its last", {10, 10}, Up, {30, 30}},
      {"Up moves up the column", {20, 30}, Up, {20, 20}},
      {"Down at a column's foot goes to the next column", {10, 30}, Down, {20, 10}},
      {"Home goes up and left", {20, 20}, Home, {10, 10}},
      {"Page Down goes down and right", {20, 20}, PageDown, {30, 30}},
      {"Page Up goes up and right", {20, 20}, PageUp, {30, 10}},
      {"End goes down and left", {20, 20}, End, {10, 30}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    go_to(k.from);
    v().decay_graph_valid = s().crossplot_point_current = true;
    refreshes_.clear();
    SelectNextRepeat(1, k.key, save_, redraw_);
    EXPECT_EQ(current(), k.to);
    EXPECT_EQ(s().active_panel_index, 1);
    EXPECT_FALSE(v().decay_graph_valid);
    EXPECT_FALSE(s().crossplot_point_current);
    EXPECT_EQ(refreshes_.back(), false);
  }
}

TEST_F(CellNavigationTest, WithoutACurrentCellTheMoveIsSkippedButTheDisplayRedraws) {
  grid();
  v().current_plot_point = v().current_level = -1;
  refreshes_.clear();
  SelectNextRepeat(0, Right, save_, redraw_);
  ASSERT_FALSE(refreshes_.empty());
  EXPECT_EQ(refreshes_.back(), false);
}

TEST_F(CellNavigationTest, NothingMovesWhileTheDisplayIsUpdatedOrWithoutAnArray) {
  grid();
  go_to({10, 10});
  s().display_updating = true;
  SelectNextRepeat(0, Right, save_, redraw_);
  s().display_updating = false;
  EXPECT_EQ(current(), Cell(10, 10));
  c().Combo_array.deselect();
  SelectNextRepeat(0, Right, save_, redraw_);
  EXPECT_EQ(current(), Cell(10, 10));
}

TEST_F(CellNavigationTest, AnEmptyCurrentCellStillRestoresAndRedraws) {
  grid({{30, 30}});
  go_to({30, 30});
  ASSERT_LT(v().cell_reading_range(v().current_level, v().current_plot_point, 1), 1);
  refreshes_.clear();
  SelectNextRepeat(0, Right, save_, redraw_);
  // The restore reloads the display; the move's own redraw comes last.
  ASSERT_FALSE(refreshes_.empty());
  EXPECT_EQ(refreshes_.back(), false);
  // The restore puts the point on a cell that holds readings.
  EXPECT_GE(v().cell_reading_range(v().current_level, v().current_plot_point, 1), 1);
}

TEST_F(CellNavigationTest, UnsavedDecayEditsAreSavedDiscardedOrKept) {
  grid();
  struct Case {
    const char* what;
    Answer answer;
    bool save_fails;
    std::vector<int16_t> modes;
    bool moved;
  } cases[] = {
      {"Yes saves them", Answer::Yes, false, {2}, true},
      {"No discards them", Answer::No, false, {3}, true},
      {"Cancel keeps them and the point", Answer::Cancel, false, {}, false},
      {"a failed save keeps them and the point", Answer::Yes, true, {2}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    go_to({10, 10});
    install_save_double(k.save_fails);
    pending_edits();
    prompt_->queue_answer(k.answer);
    SelectNextRepeat(0, Right, save_, redraw_);
    EXPECT_EQ(prompt_->shown().back().text, mainwin::kUnsavedDecayEditsQuestion);
    EXPECT_EQ(modes_, k.modes);
    EXPECT_EQ(current(), k.moved ? Cell(20, 10) : Cell(10, 10));
    if (k.moved) {
      EXPECT_EQ(node_display_state().pending_decay_edits, 0);
      EXPECT_EQ(node_display_state().decay_drag_state, -1);
      EXPECT_EQ(c().decay_edit_buttons_visible, (std::array<bool, 6>{}));
    } else {
      EXPECT_GT(node_display_state().pending_decay_edits, 0);
      EXPECT_EQ(c().decay_edit_buttons_visible, (std::array<bool, 6>{1, 1, 1, 1, 1, 1}));
    }
  }
  // Without pending edits nothing is asked.
  node_display_state().pending_decay_edits = 0;
  const size_t asked = prompt_->shown().size();
  SelectNextRepeat(0, Right, save_, redraw_);
  EXPECT_EQ(prompt_->shown().size(), asked);
}

TEST_F(CellNavigationTest, SingleLevelDataMoveBetweenLines) {
  display_reading(lines_[0], {});
  display_reading(lines_[1], {});
  display_reading(lines_[2], {});
  struct Case {
    const char* what;
    int32_t survey_type, levels;
    int32_t selected;
    Direction key;
    int32_t shown;
  } cases[] = {
      {"TEM Down selects the next line", 4, 1, 3, Down, 4},
      {"TEM Down on the last line wraps to the first", 4, 1, 5, Down, 3},
      {"TEM Up on the first line wraps to the last", 4, 1, 3, Up, 5},
      {"TEM Up selects the previous line", 4, 1, 4, Up, 3},
      {"gradient data with one level", 3, 1, 3, Down, 4},
      {"gradient data with levels move cells", 3, 2, 3, Down, 3},
      {"RIP Right selects the next line", 9, 1, 4, Right, 5},
      {"RIP Left selects the previous line", 9, 1, 4, Left, 3},
      {"RIP Down moves cells", 9, 1, 3, Down, 3},
      {"dipole-dipole Down moves cells", 1, 1, 3, Down, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    click(k.selected);
    v().display_survey_type = k.survey_type;
    v().level_count = k.levels;
    SelectNextRepeat(0, k.key, save_, redraw_);
    EXPECT_EQ(view_->SelectedNode(), k.shown);
    EXPECT_EQ(v().current_node, k.shown);
  }
}

TEST_F(CellNavigationTest, ALineWithoutSiblingsStaysSelected) {
  display_reading(survey_node_, {});
  click(2);
  v().display_survey_type = 4;
  refreshes_.clear();
  SelectNextRepeat(0, Down, save_, redraw_);
  EXPECT_EQ(view_->SelectedNode(), 2);
  EXPECT_EQ(v().current_node, 2);
  ASSERT_FALSE(refreshes_.empty());
  EXPECT_EQ(refreshes_.back(), false);
}

}  // namespace
}  // namespace orvex::display::testing

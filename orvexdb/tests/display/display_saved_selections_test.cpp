// Keeping the display selection by value across a fresh display of a node.
#include "../support/node_display_test_support.h"

#include "display/display_refresh.h"
#include "display/selection/form_arrays.h"
#include "display/selection/saved_selections.h"
#include "processing/display_reset.h"

#include "debuglog/debug_log_state.h"
#include "view/view_state.h"

#include <algorithm>

namespace orvex::display::testing {
namespace {

class SavedSelectionsTest : public NodeDisplayTest {
 protected:
  void SetUp() override {
    NodeDisplayTest::SetUp();
    // The display's own redraw, as in the program, for the node display and the lists.
    redraw_ = program_display_redraw();
    set_selection_handlers(display_controls(), redraw_);
  }
  view::SavedDisplaySelection& saved() { return v().saved_display_selection; }
  // The tree's NodeClick: save, show afresh, restore, redraw.
  void click(int32_t index) {
    save_current_display_selections();
    show(index, true);
    restore_current_display_selections();
    refresh_database_display(true);
  }
};

TEST_F(SavedSelectionsTest, ThePointGoesToTheNearestNonEmptyCell) {
  struct Case {
    const char* what;
    int32_t survey_type;
    double plot_point, level;
    int32_t first_of_cell, readings;
    std::pair<int32_t, int32_t> point;
  } cases[] = {
      {"nearer to the lower value", 1, 14, 1.6, 1, 2, {1, 2}},
      {"nearer to the upper value", 1, 16, 1.2, 1, 2, {2, 1}},
      {"half-way goes to the lower index", 1, 15, 1.5, 1, 2, {1, 1}},
      {"exact values", 1, 20, 2, 1, 2, {2, 2}},
      {"TEM restores level 1", 4, 20, 2, 1, 2, {2, 1}},
      {"an empty cell moves to the first reading's cell", 1, 20, 2, -1, 2, {1, 2}},
      {"no readings", 1, 20, 2, 1, 0, {0, 0}},
  };
  show(3);  // an empty working copy for the lists' queries
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c().Combo_array.clear();
    c().Combo_array.add("Dipole-Dipole", 1);
    c().Combo_array.add("TEM", 4);
    v().display_plot_points = {0, 10, 20};
    v().display_levels = {0, 1, 2};
    v().plot_point_count = v().level_count = 2;
    v().cell_reading_range.resize(2, 2, 2, k.first_of_cell);
    v().display_reading_count = k.readings;
    v().reading_cell = {{0, 0, 0}, {0, 1, 2}};
    saved() = {};
    saved().saved_survey_type = k.survey_type;
    saved().saved_plot_point = k.plot_point;
    saved().saved_level = k.level;
    // While the lists are being filled the restore does not load.
    s().display_updating = true;
    restore_current_display_selections();
    s().display_updating = false;
    EXPECT_EQ(std::make_pair(v().current_plot_point, v().current_level), k.point);
    EXPECT_EQ(v().display_survey_type, k.survey_type);
    EXPECT_FALSE(s().restoring_selections);
  }
}

TEST_F(SavedSelectionsTest, TheRestoreIsTracedAtItsDepth) {
  auto& log = kestrine::debuglog::debug_log_state();
  log.debug_log_path = path("restore.debug");
  log.debug_level = 1;
  log.trace_depth = 1;
  s().display_updating = true;
  restore_current_display_selections();
  s().display_updating = false;
  log.debug_level = 0;
  EXPECT_NE(read_file("restore.debug").find("..start restore_current_display_selections"),
            std::string::npos);
  EXPECT_EQ(log.trace_depth, 1);
}

TEST_F(SavedSelectionsTest, SavingWithoutAPointKeepsTheSavedPoint) {
  saved().saved_plot_point = 42;
  saved().saved_level = 3;
  v().current_plot_point = -1;
  v().selected_rx_lines = {"100N", ""};
  save_current_display_selections();
  EXPECT_EQ(saved().saved_plot_point, 42);
  EXPECT_EQ(saved().saved_level, 3);
  EXPECT_EQ(saved().saved_rx_lines[0], "100N");
}

TEST_F(SavedSelectionsTest, ListsFindTheSavedValues) {
  const int32_t file = add_file("second.dat");
  add_file("first.dat");
  display_reading(lines_[0], {{"ReadingSense", Value(0)}, {"RxDipole", Value(10.004)}});
  display_reading(lines_[0], {{"ReadingSense", Value(1)},
                              {"RxDipole", Value(20.0)},
                              {"RxLine", Value("200N")},
                              {"SurveyFileID", Value(file)}});
  display_reading(lines_[0], {{"ReadingSense", Value(-1)}});
  show(3);
  struct Case {
    const char* what;
    std::function<void(view::SavedDisplaySelection&)> change;
    std::function<void()> check;
  } cases[] = {
      {"sense 0 is the overlap entry, not All",
       [](view::SavedDisplaySelection& v) { v.saved_reading_sense = 0; },
       [this] {
         EXPECT_EQ(c().Combo_reading_sense.text(), " Overlap");
         EXPECT_EQ(v().selected_reading_sense, 0);
       }},
      {"sense All", [](view::SavedDisplaySelection& v) { v.saved_reading_sense = -999; },
       [this] {
         EXPECT_EQ(c().Combo_reading_sense.index(), 0);
         EXPECT_EQ(v().selected_reading_sense, -999);
       }},
      {"a sense the list lacks", [](view::SavedDisplaySelection& v) { v.saved_reading_sense = 7; },
       [this] { EXPECT_EQ(v().selected_reading_sense, -999); }},
      {"a dipole within a hundredth",
       [](view::SavedDisplaySelection& v) {
         v.saved_rx_dipole = 10.0;
         v.saved_reading_sense = -999;
       },
       [this] {
         // The list shows the stored length the saved one found.
         EXPECT_EQ(c().Combo_Rx_dipole.text(), "10.004");
         EXPECT_FLOAT_EQ(static_cast<float>(v().selected_rx_dipole), 10.004f);
       }},
      {"dipole 0 is All Dipoles", [](view::SavedDisplaySelection& v) { v.saved_rx_dipole = 0; },
       [this] { EXPECT_EQ(v().selected_rx_dipole_index, 0); }},
      {"a line name matches exactly",
       [](view::SavedDisplaySelection& v) {
         v.saved_rx_lines = {"200N", ""};
       },
       [this] {
         EXPECT_EQ(v().selected_rx_lines[0], "200N");
         EXPECT_EQ(c().Combo_Rx_line[0].text(), "200N");
       }},
      {"a line name in another case is not the same line",
       [](view::SavedDisplaySelection& v) {
         v.saved_rx_lines = {"200n", ""};
       },
       [this] { EXPECT_EQ(v().selected_rx_line_indices[0], 0); }},
      {"an unknown line takes the first entry",
       [](view::SavedDisplaySelection& v) {
         v.saved_rx_lines = {"999N", ""};
       },
       [this] { EXPECT_EQ(v().selected_rx_line_indices[0], 0); }},
      {"a file by name",
       [](view::SavedDisplaySelection& v) {
         v.saved_rx_lines = {"200N", ""};
         v.saved_file_name = "second.dat";
       },
       [this, file] {
         EXPECT_EQ(v().selected_file_id, file);
         EXPECT_EQ(v().selected_file_name, "second.dat");
         EXPECT_EQ(v().display_reading_count, 1) << "loaded once with the restored selection";
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.change(saved());
    restore_current_display_selections();
    k.check();
  }
}

// A node just shown holds a load of its lists' choices: a restore that chooses the same
// loads nothing again, one that chooses otherwise loads what it chose.
TEST_F(SavedSelectionsTest, ARestoreOverALoadedDisplayLoadsOnlyWhatItChangesTo) {
  display_reading(lines_[0], {{"RxLine", Value("100N")}});
  display_reading(lines_[0], {{"RxLine", Value("200N")}});
  struct Case {
    const char* what;
    const char* saved_line;
    bool loads;
    const char* shown_line;
  } cases[] = {
      {"the choices as loaded", "", false, "100N"},
      {"another line", "200N", true, "200N"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    v().current_node = -1;
    show(3, true);
    ASSERT_EQ(v().display_reading_count, 1);
    ASSERT_EQ(v().display_readings[1].RxLine, "100N");
    save_current_display_selections();
    clear_saved_node_choices();
    saved().saved_rx_lines[0] = k.saved_line;
    for (RecordingPanel& panel : panels_) panel.calls.clear();
    restore_selections_over_loaded_display();
    const auto& calls = panels_[0].calls;
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "clear") != calls.end(), k.loads);
    ASSERT_EQ(v().display_reading_count, 1);
    EXPECT_EQ(v().display_readings[1].RxLine, k.shown_line);
  }
}

TEST_F(SavedSelectionsTest, ASiblingLineKeepsThePointAndAFreshNodeStartsOnItsFirstEntries) {
  for (int32_t line : {lines_[0], lines_[1]})
    for (double point : {10.0, 20.0})
      for (double depth : {10.0, 20.0})
        display_reading(line, {{"PlotPoint", Value(point)},
                               {"PseudoDepth", Value(depth)},
                               {"RxLine", Value(line == lines_[0] ? "100N" : "200N")},
                               {"TxLine", Value(line == lines_[0] ? "100N" : "200N")}});
  show(3);
  ASSERT_EQ(v().plot_point_count, 2);
  v().current_plot_point = 2;
  v().current_level = 2;
  c().Combo_view.select(2);
  click(4);
  EXPECT_EQ(v().current_node, 4);
  EXPECT_EQ(v().current_plot_point, 2) << "the reloads of the restored lists keep the point";
  EXPECT_EQ(v().current_level, 2);
  EXPECT_EQ(v().display_view, 2);
  EXPECT_EQ(v().selected_rx_lines[0], "200N") << "the saved line names were emptied";
  EXPECT_EQ(c().Combo_file_list.index(), 0);
  EXPECT_EQ(panels_[0].calls.back(), "update 1 2 2");
}

// Counts the graphs and pictures the window is asked to clear.
class ClearedControls final : public processing::DatabaseForm {
 public:
  void erase(processing::FormControl) override { ++erased; }
  void clear_all(processing::FormControl) override { ++graphs; }
  void set_visible(processing::FormControl, bool) override {}
  void clear_cells(processing::FormControl) override { ++grids; }
  void set_program_label(int, const std::string&) override {}
  void unload_em_inversion_config() override {}
  int erased = 0, graphs = 0, grids = 0;
};

TEST_F(SavedSelectionsTest, ANodeShownWithItsSelectionsRestoredKeepsTheSavedPoint) {
  for (double point : {10.0, 20.0}) display_reading(lines_[1], {{"PlotPoint", Value(point)}});
  saved().saved_plot_point = 19;
  saved().saved_level = 10;
  show(4, false);
  EXPECT_EQ(v().current_plot_point, 2);
  EXPECT_EQ(v().current_level, 1);
  ASSERT_FALSE(panels_[0].calls.empty());
  EXPECT_EQ(panels_[0].calls.back(), "update 1 2 1") << "the node display's redraw shows it";
}

TEST_F(SavedSelectionsTest, ClearingTheFormForgetsTheSelection) {
  RecordingPanel& panel = panels_[0];
  ClearedControls form;
  processing::processing_state().database_form = &form;
  v().selected_reading_sense = 1;
  v().selected_rx_line_indices = {2, 1};
  v().selected_file_id = 5;
  v().current_plot_point = 3;
  saved().saved_rx_lines = {"100N", "A"};
  saved().saved_file_name = "f.dat";
  saved().saved_plot_point = 12;
  c().Combo_file_list.add("All Files");
  clear_form_arrays();
  EXPECT_EQ(v().selected_reading_sense, -999);
  EXPECT_EQ(v().selected_rx_line_indices, (std::array<int32_t, 2>{-1, -1}));
  EXPECT_EQ(v().selected_file_id, -1);
  EXPECT_EQ(v().current_plot_point, -1);
  EXPECT_EQ(saved().saved_rx_lines[0], "");
  EXPECT_EQ(saved().saved_file_name, "");
  EXPECT_EQ(saved().saved_plot_point, 12) << "the point is carried over";
  EXPECT_EQ(c().Combo_file_list.count(), 0);
  EXPECT_EQ(panel.count("clear"), 1);
  EXPECT_EQ(panels_[1].count("clear"), 1);
  EXPECT_EQ(form.graphs, 5);
  EXPECT_EQ(form.erased, 1);
  EXPECT_EQ(form.grids, 1);
  processing::processing_state().database_form = nullptr;
}

}  // namespace
}  // namespace orvex::display::testing

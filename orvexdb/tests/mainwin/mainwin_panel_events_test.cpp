// The main window's handling of the pseudosection panels' events: the view a click
// chooses, point selection, display modes, splitters kept in step, the limits button and
// the status texts.
#include "../support/display_interaction_test_support.h"

#include "commands/shell_services.h"
#include "display/repeats/repeat_editor_state.h"
#include "mainwin/panels/panel_events.h"
#include "processing/processing_state.h"
#include "../support/repeat_editor_test_support.h"

namespace orvex::display::testing {
namespace {

class PanelEventsTest : public DisplayInteractionTest {
 protected:
  void SetUp() override {
    DisplayInteractionTest::SetUp();
    c().panels = {&logging_[0], &logging_[1], &logging_[2]};
    s().panel_count = 3;
  }
  std::vector<std::string> log_;
  LoggingPanel logging_[3] = {{0, log_}, {1, log_}, {2, log_}};
};

TEST_F(PanelEventsTest, AClickMakesTheCellCurrentAndChoosesTheView) {
  constexpr int16_t left = 1, right = 2, middle = 4, shift = 1, ctrl = 2;
  enum View { Plan, Decay, Data };
  struct Case {
    const char* what;
    int32_t shown;
    int16_t button, keys;
    int32_t view;
  } cases[] = {
      {"right steps Plan to Decay", Plan, right, 0, Decay},
      {"right steps Decay to Data", Decay, right, 0, Data},
      {"right steps Data to Plan", Data, right, 0, Plan},
      {"a plain left click keeps the view", Data, left, 0, Data},
      {"a middle click keeps the view", Decay, middle, 0, Decay},
      {"right with Shift always gives Decay", Data, right, shift, Decay},
      {"right with Shift from Decay stays", Decay, right, shift, Decay},
      {"left with Ctrl always gives Plan", Decay, left, ctrl, Plan},
      {"middle with Shift gives Plan", Data, middle, shift, Plan},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c().Combo_view.select(k.shown);
    v().display_view = k.shown;
    v().decay_graph_valid = s().crossplot_point_current = true;
    refreshes_.clear();
    log_.clear();
    mainwin::PseudosectionMouseDown(1, k.button, k.keys, 10, 10, 3, 2, redraw_);
    EXPECT_EQ(c().Combo_view.index(), k.view);
    EXPECT_EQ(v().display_view, k.view);
    EXPECT_EQ(std::make_pair(v().current_plot_point, v().current_level), std::make_pair(3, 2));
    EXPECT_EQ(s().active_panel_index, 1);
    EXPECT_FALSE(v().decay_graph_valid);
    EXPECT_FALSE(s().crossplot_point_current);
    // One redraw either way: by the view list's click, or directly.
    EXPECT_EQ(refreshes_.size(), 1u);
    EXPECT_EQ(log_, std::vector<std::string>{"panel 1 focus"});
  }
}

TEST_F(PanelEventsTest, AClickKeepingTheViewDrawsTheLinksAnew) {
  c().Combo_view.select(0);
  c().Check_show_links_1 = true;
  processing::processing_state().site_map.site_map_drawn = -1;
  mainwin::PseudosectionMouseDown(0, 1, 0, 0, 0, 2, 2, redraw_);
  EXPECT_EQ(processing::processing_state().site_map.site_map_drawn, 0);
}

TEST_F(PanelEventsTest, AClickMovesTheCellEvenWhileTheDisplayIsUpdated) {
  c().Combo_view.select(0);
  s().display_updating = true;
  mainwin::PseudosectionMouseDown(0, 2, 0, 0, 0, 4, 1, redraw_);
  s().display_updating = false;
  EXPECT_EQ(std::make_pair(v().current_plot_point, v().current_level), std::make_pair(4, 1));
  EXPECT_EQ(s().active_panel_index, 0);
}

TEST_F(PanelEventsTest, PointSelectionIsIgnoredWhileTheDisplayIsUpdated) {
  v().current_plot_point = v().current_level = 1;
  s().display_updating = true;
  mainwin::PseudosectionPointSelected(2, 5, 6, redraw_);
  s().display_updating = false;
  EXPECT_EQ(std::make_pair(v().current_plot_point, v().current_level), std::make_pair(1, 1));
  EXPECT_TRUE(log_.empty());

  v().decay_graph_valid = true;
  mainwin::PseudosectionPointSelected(2, 5, 6, redraw_);
  EXPECT_EQ(std::make_pair(v().current_plot_point, v().current_level), std::make_pair(5, 6));
  EXPECT_EQ(s().active_panel_index, 2);
  EXPECT_FALSE(v().decay_graph_valid);
  EXPECT_EQ(refreshes_, std::vector<bool>{false});
  EXPECT_EQ(log_, std::vector<std::string>{"panel 2 focus"});
}

TEST_F(PanelEventsTest, TheDisplayModeIsStoredUnderTheRaisingPanelsSection) {
  logging_[0].section = 3;
  logging_[1].section = 20;
  mainwin::PseudosectionDisplayModeChanged(1, 1);
  EXPECT_EQ(s().colour_section_display_mode[20], 1);
  EXPECT_EQ(s().colour_section_display_mode[3], 0);
  mainwin::PseudosectionDisplayModeChanged(1, 0);
  EXPECT_EQ(s().colour_section_display_mode[20], 0);
}

TEST_F(PanelEventsTest, SplittersFollowOnEveryOtherPanel) {
  mainwin::SplitterProfilePseudosectionResize(1, 0.25f);
  mainwin::SplitterDiagonalPseudosectionResize(0, 0.5f);
  EXPECT_EQ(log_, (std::vector<std::string>{"panel 0 top 0.250000", "panel 2 top 0.250000",
                                            "panel 1 left 0.500000", "panel 2 left 0.500000"}));
}

TEST_F(PanelEventsTest, StatusTextsShowWholeDepthsExceptForTem) {
  v().loaded_survey_type = 1;
  mainwin::PseudosectionMouseMove(0, 0, 0, 0, 0, "Mx", 1234.56, 12.34);
  EXPECT_EQ(display::display_controls().StatusBar_display,
            (std::array<std::string, 6>{"", "Mx", "1234.6", "12", "", ""}));
  v().loaded_survey_type = 4;
  mainwin::PseudosectionMouseMove(0, 0, 0, 0, 0, "SD", 1234.56, 12.34);
  EXPECT_EQ(display::display_controls().StatusBar_display,
            (std::array<std::string, 6>{"", "SD", "1234.6", "12.3", "", ""}));
  v().loaded_survey_type = 1;
  mainwin::IPprofileMouseMove(0, 0, 0, 0, 0, 1, "Res", 5, 6.25);
  EXPECT_EQ(display::display_controls().StatusBar_display,
            (std::array<std::string, 6>{"", "Res", "5.0", "6.3", "", ""}));
  mainwin::UpdateStatusBarDisplay(1, "Vp", -2, 0.04);
  EXPECT_EQ(display::display_controls().StatusBar_display,
            (std::array<std::string, 6>{"", "Vp", "-2.0", "0.0", "", ""}));
}

class PlotLimitsTest : public RepeatEditorTest {
 protected:
  void SetUp() override {
    RepeatEditorTest::SetUp();
    // The display's own redraw, as in the program, for the node display and the lists.
    redraw_ = program_display_redraw();
    set_selection_handlers(display_controls(), redraw_);
    c().panels = {&logging_[0], &logging_[1]};
    s().panel_count = 2;
  }
  std::vector<std::string> log_;
  LoggingPanel logging_[2] = {{0, log_}, {1, log_}};
};

// The order matters: the panel's range is taken from the ranges just recomputed, and the
// decay graph's limits come last.
TEST_F(PlotLimitsTest, RangesThenThePanelsSectionThenTheDecayGraph) {
  display_reading(lines_[0], {{"Mx", Value(7.0)}, {"UseIP", Value(-1)}});
  display_reading(lines_[0],
                  {{"Mx", Value(9.0)}, {"UseIP", Value(-1)}, {"PlotPoint", Value(200.0)}});
  show(3);
  log_.clear();  // the load's own range updates are not the command's
  v().value_ranges = {};
  logging_[1].section = 5;
  logging_[1].on_set_range = [this] {
    log_.push_back("ranges " + std::to_string(v().value_ranges[5].min) + " " +
                   std::to_string(v().value_ranges[5].max));
  };
  v().decay_graph_valid = true;
  data_.calls.clear();
  c().Check_display_value = true;
  processing::processing_state().site_map.site_map_drawn = -1;
  mainwin::SetPlotLimits(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"ranges 7.000000 9.000000", "panel 1 range 5",
                                            "panel 1 focus"}));
  EXPECT_TRUE(data_.called("DisplayChart")) << "the decay graph's limits were applied";
  EXPECT_EQ(s().active_panel_index, 1);
  EXPECT_FALSE(v().decay_graph_valid);
  EXPECT_EQ(processing::processing_state().site_map.site_map_drawn, 0);
}

TEST_F(PlotLimitsTest, TheShellRunsThePanelsLimitsAndTheDecayGraphsLimits) {
  const mainwin::PlotLimitServices services = mainwin::program_plot_limit_services();
  ASSERT_TRUE(services.set_panel_plot_limits && services.set_decay_plot_limits &&
              services.display_value_ticked);
  services.set_panel_plot_limits(0);
  EXPECT_EQ(log_.front(), "panel 0 range 0");
  v().decay_graph_valid = true;
  data_.calls.clear();
  services.set_decay_plot_limits();
  EXPECT_TRUE(data_.called("DisplayChart"));
  c().Check_display_value = true;
  EXPECT_TRUE(services.display_value_ticked());
}

}  // namespace
}  // namespace orvex::display::testing

// The pseudosection panel's pointer mapping, nearest-cell pick, keys, splitter ratios,
// layout thresholds, redraw and clear, and the set-limits button.
#include "pseudosection_test_support.h"

#include "util/runtime/program_preferences.h"

#include <gtest/gtest.h>

namespace orvex::display {
namespace {

using testing::PanelTest;
using testing::TestCell;

// A view whose splitters lay out their children as the window's do: a new ratio
// resizes the picture, which the panel hears about.
class SplitterView : public PanelView {
 public:
  explicit SplitterView(PseudosectionPanel& p) : panel(p) {}
  void set_profile_ratio(float r) override {
    PanelView::set_profile_ratio(r);
    panel.picture_resized(400, static_cast<int32_t>(300 * (1 - r)));
  }
  void set_diagonal_ratio(float r) override {
    PanelView::set_diagonal_ratio(r);
    panel.right_pane_resized(static_cast<int32_t>(10000 * (1 - r)), 4000, 270, 1005);
  }
  void focus_picture() override { ++focus; }
  PseudosectionPanel& panel;
  int focus = 0;
};

class PseudosectionPanelTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    panel_.events.PseudosectionMouseMove =
        [this](int16_t, int16_t, float, float, const std::string& caption, double xp, double yp) {
          moves.push_back({xp, yp});
          last_caption = caption;
        };
    panel_.events.PseudosectionMouseDown = [this](int16_t, int16_t, float, float, int32_t i,
                                                  int32_t j) {
      picks.push_back({i, j});
    };
    panel_.events.SelectNextRepeat = [this](int16_t d) { directions.push_back(d); };
    panel_.events.SplitterProfilePseudosectionResize = [this](float) { ++ratio_events[0]; };
    panel_.events.SplitterDiagonalPseudosectionResize = [this](float) { ++ratio_events[1]; };
    panel_.events.SetPlotLimits = [this] { ++plot_limits; };
    panel_.events.PseudosectionPointSelected = [this](int32_t i, int32_t j) {
      selected.push_back({i, j});
    };
  }
  std::vector<std::pair<double, double>> moves;
  std::vector<std::pair<int32_t, int32_t>> picks, selected;
  std::vector<int16_t> directions;
  std::string last_caption;
  int ratio_events[2] = {0, 0};
  int plot_limits = 0;
};

TEST_F(PseudosectionPanelTest, PointerMapsToPlotPointAndLevelOnlyOnceScaled) {
  v().pseudosection_x_min = 80;
  v().pseudosection_y_min = 5;
  panel_.picture_mouse_move(0, 0, 40, 30);
  panel_.picture_mouse_down(1, 0, 40, 30);
  EXPECT_TRUE(moves.empty() && picks.empty()) << "no event while the scales are 0";

  v().pseudosection_x_scale = 2;
  v().pseudosection_y_scale = 3;
  panel_.picture_mouse_move(0, 0, 40, 30);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_DOUBLE_EQ(moves[0].first, 100);
  EXPECT_DOUBLE_EQ(moves[0].second, 15);
  EXPECT_EQ(last_caption, "Resistivity");

  // TEM levels point up: the level is measured from the bottom edge (picture 200 high).
  v().loaded_survey_type = 4;
  panel_.picture_mouse_move(0, 0, 40, 170);
  EXPECT_DOUBLE_EQ(moves[1].second, 5 + 30.0 / 3);
}

TEST_F(PseudosectionPanelTest, ClickPicksTheNearestOccupiedCellWithTheLevelWeight) {
  // Points 0, 100, 200 and levels 10, 20: w = (200 x 2 / 10) / 3 x 2 = 26.67, so a level
  // step weighs about as much as 267 along the line.
  layout({0, 100, 200}, {10, 20}, {{1, 1, 5}, {3, 1, 5}, {2, 2, 5}});
  v().pseudosection_x_min = 0;
  v().pseudosection_y_min = 0;
  v().pseudosection_x_scale = 1;
  v().pseudosection_y_scale = 1;
  panel_.picture_mouse_down(1, 0, 90, 13);  // nearer (100, 20) in x, but the level weighs
  panel_.picture_mouse_down(1, 0, 100, 18);
  panel_.picture_mouse_down(1, 0, 100, 10);  // ties (0,10) and (200,10): lower index wins
  EXPECT_EQ(picks, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 2}, {1, 1}}));

  layout({0, 100}, {10}, {});
  v().pseudosection_x_min = 0;
  panel_.picture_mouse_down(1, 0, 50, 10);
  EXPECT_EQ(picks.back(), (std::pair<int32_t, int32_t>{0, 0})) << "no occupied cell";
}

TEST_F(PseudosectionPanelTest, NavigationKeysRaiseDirectionsAndOthersPassOn) {
  const int32_t keys[] = {36, 38, 33, 37, 39, 35, 40, 34};
  for (int32_t k : keys) EXPECT_TRUE(panel_.key_down(k));
  EXPECT_EQ(directions, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(panel_.key_down(65));
  EXPECT_EQ(directions.size(), 8u);

  // With the colour list focused Up and Down stay with the list.
  directions.clear();
  panel_.colour_list_focus(true);
  for (int32_t k : keys) panel_.key_down(k);
  EXPECT_EQ(directions, (std::vector<int16_t>{0, 2, 3, 4, 5, 7}));
  EXPECT_FALSE(panel_.key_down(38));

  directions.clear();
  panel_.nextrepeat_clicked(6);
  EXPECT_EQ(directions, (std::vector<int16_t>{6}));
}

TEST_F(PseudosectionPanelTest, RatioLetsMoveSplittersQuietlyWhileDragsAreReported) {
  SplitterView view(panel_);
  panel_.set_view(&view);
  panel_.setSplitterRatioTop(0.5f);
  panel_.setSplitterRatioLeft(0.6f);
  EXPECT_FLOAT_EQ(panel_.SplitterRatioTop(), 0.5f);
  EXPECT_FLOAT_EQ(panel_.SplitterRatioLeft(), 0.6f);
  EXPECT_EQ(ratio_events[0], 0);
  EXPECT_EQ(ratio_events[1], 0);
  EXPECT_TRUE(panel_.profile_splitter_events && panel_.diagonal_splitter_events);

  // A drag resizes the same panes with the flags set.
  panel_.picture_resized(400, 150);
  panel_.right_pane_resized(4000, 4000, 270, 1005);
  EXPECT_EQ(ratio_events[0], 1);
  EXPECT_EQ(ratio_events[1], 1);

  // Panes below their smallest sizes keep their layout and say nothing.
  EXPECT_FALSE(panel_.right_pane_resized(1999, 4000, 270, 1005));
  EXPECT_FALSE(panel_.right_pane_resized(4000, 1799, 270, 1005));
  EXPECT_EQ(ratio_events[1], 1);
  EXPECT_FALSE(panel_.left_pane_resized(1799, 4000));
  EXPECT_FALSE(panel_.left_pane_resized(4000, 899));
  EXPECT_EQ(panel_.left_pane_resized(1800, 900), (std::array<int32_t, 4>{0, 0, 1725, 810}));
  const auto right = panel_.right_pane_resized(2600, 3980, 270, 1005);
  ASSERT_TRUE(right);
  EXPECT_EQ(right->graph_width, 2525);
  EXPECT_EQ(right->graph_height, 3980 - 270 - 1005 - 30);

  panel_.PseudosectionSetFocus();
  EXPECT_EQ(view.focus, 1);
}

TEST_F(PseudosectionPanelTest, RedrawClampsTheCurrentCellAndNeedsReadingsAndAListedSection) {
  int32_t ierr = 5;
  panel_.update_pseudosection_display(false, 1, 1, ierr);
  EXPECT_EQ(ierr, -1) << "no readings";
  EXPECT_EQ(panel_.picture_drawings, 0);
  EXPECT_EQ(panel_.CurrentDisplayColourSection(), -1) << "the panel is left as it was";

  layout({0, 100}, {10, 20}, {{1, 1, 5}, {2, 2, 50}});
  panel_.set_pseudosection_display_scale();
  // The first redraw has an empty range, so it sets the section's index and range.
  panel_.update_pseudosection_display(false, 0, 3, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(panel_.panel_plot_point, 1);
  EXPECT_EQ(panel_.panel_level, 1);
  EXPECT_EQ(panel_.CurrentDisplayColourSection(), 0);
  EXPECT_EQ(panel_.CurrentColourIndex(), 1);
  int32_t index = 0;
  float lo = 0, hi = 0;
  panel_.get_display_index_and_range(index, lo, hi);
  EXPECT_FLOAT_EQ(lo, 1);
  EXPECT_FLOAT_EQ(hi, 100);
  EXPECT_TRUE(panel_.PseudosectionValid && panel_.IPProfileValid && panel_.IPDiagonalProfileValid);

  panel_.update_pseudosection_display(false, 2, 2, ierr);
  EXPECT_EQ(panel_.panel_plot_point, 2);
  EXPECT_EQ(panel_.panel_level, 2);

  // A section past the list ends the redraw before anything is drawn.
  const int32_t drawings = panel_.picture_drawings;
  panel_.setCurrentDisplayColourSection(40);
  EXPECT_EQ(panel_.CurrentDisplayColourSection(), 40);
  EXPECT_EQ(panel_.Combo_colour_section.index(), 0) << "the list keeps its selection";
  panel_.update_pseudosection_display(false, 1, 1, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(panel_.picture_drawings, drawings);
}

TEST_F(PseudosectionPanelTest, ClearRebuildsTheListAndKeepsSectionIndexAndRange) {
  EXPECT_EQ(panel_.Combo_colour_section.entry(8).text, "Num C<P") << "the form's list";
  EXPECT_EQ(panel_.Combo_colour_section.text(), "Resistivity");
  panel_.colour = {13, 6, 0.5f, 4.5f};
  v().display_data_type = 2;
  v().display_survey_type = 1;
  panel_.ClearPsueodosectionDisplay();
  EXPECT_EQ(panel_.Combo_colour_section.entry(1).text, "DC Phz");
  EXPECT_EQ(panel_.Combo_colour_section.text(), "Phz Model");
  EXPECT_EQ(panel_.colour.section, 13);
  EXPECT_EQ(panel_.colour.colour_index, 6);
  EXPECT_FLOAT_EQ(panel_.colour.range_max, 4.5f);
  EXPECT_EQ(profile_.count("ClearAll"), 1);
  EXPECT_EQ(diagonal_.count("ClearAll"), 1);

  // Corner buttons: hidden for TEM and RIP in the time-domain list only.
  v().display_data_type = 1;
  v().display_survey_type = 9;
  panel_.ClearPsueodosectionDisplay();
  EXPECT_EQ(panel_.nextrepeat_visible,
            (std::array<bool, 8>{false, true, false, true, true, false, true, false}));
  v().display_data_type = 2;
  v().display_survey_type = 4;
  panel_.ClearPsueodosectionDisplay();
  EXPECT_FALSE(panel_.nextrepeat_visible[0]) << "other lists leave the buttons";
  v().display_data_type = 1;
  v().display_survey_type = 1;
  panel_.ClearPsueodosectionDisplay();
  EXPECT_TRUE(panel_.nextrepeat_visible[0] && panel_.nextrepeat_visible[7]);
  EXPECT_TRUE(panel_.key_down(36)) << "corner keys still navigate";
}

TEST_F(PseudosectionPanelTest, ChoosingASectionRedrawsOnlyThePicture) {
  layout({0, 100}, {10, 20}, {{1, 1, 5}, {2, 2, 50}}, 5);
  panel_.set_pseudosection_display_scale();
  s().colour_section_display_mode[1] = 1;
  int32_t ierr = 0;
  panel_.update_pseudosection_display(false, 1, 1, ierr);
  profile_.calls.clear();
  panel_.Combo_colour_section.select(1);
  EXPECT_EQ(panel_.CurrentDisplayColourSection(), 1);
  EXPECT_EQ(panel_.CurrentColourIndex(), 5);
  EXPECT_EQ(panel_.grid_display, 1) << "the section's own dots-or-grid mode";
  EXPECT_EQ(panel_.show_grid_caption, "Show Dots");
  EXPECT_TRUE(profile_.calls.empty());
}

TEST_F(PseudosectionPanelTest, SetLimitsCopiesTheShownRangeIntoThePairTheSectionReads) {
  auto& ranges = util::program_preferences().colour_ranges;
  layout({0, 100}, {10, 20}, {{1, 1, 5}, {2, 2, 50}});
  panel_.set_pseudosection_display_scale();
  v().value_ranges[1] = {5, 50};
  v().value_ranges[2] = {7, 70};
  v().value_ranges[6] = {1, 3};
  v().value_ranges[9] = {-2, 2};

  panel_.set_display_index_and_range(0);  // Resistivity: slot 1, pair 1
  panel_.set_plot_limits_clicked();
  EXPECT_EQ(ranges[1], (std::pair<double, double>{5, 50}));
  EXPECT_EQ(plot_limits, 1);
  EXPECT_TRUE(panel_.PseudosectionValid) << "the picture is drawn again";

  panel_.set_display_index_and_range(12);  // Res Model shows slot 2 and reads pair 1
  panel_.set_plot_limits_clicked();
  EXPECT_EQ(ranges[1], (std::pair<double, double>{7, 70}));
  EXPECT_EQ(ranges[2], (std::pair<double, double>{0, 0}));

  panel_.set_display_index_and_range(13);  // Mx Model shows slot 6 and reads pair 5
  panel_.set_plot_limits_clicked();
  EXPECT_EQ(ranges[5], (std::pair<double, double>{1, 3}));
  EXPECT_EQ(ranges[6], (std::pair<double, double>{0, 0}));

  panel_.set_display_index_and_range(11);  // Vp Polarity has a fixed range
  panel_.set_plot_limits_clicked();
  EXPECT_EQ(ranges[9], (std::pair<double, double>{0, 0}));

  panel_.set_display_index_and_range(16);  // a count section changes nothing
  const auto before = ranges;
  panel_.set_plot_limits_clicked();
  EXPECT_EQ(ranges, before);
  EXPECT_EQ(plot_limits, 5) << "the event is raised every time";

  // CSEM: a window section gives its window's range to the resistivity pair; a slot
  // section reads no pair.
  v().loaded_survey_type = 10;
  v().window_value_ranges[2] = {0.5f, 8};
  v().csem_value_ranges[1] = {1, 9};
  panel_.set_display_index_and_range(6);
  panel_.set_plot_limits_clicked();
  EXPECT_EQ(ranges[1], (std::pair<double, double>{0.5, 8}));
  panel_.set_display_index_and_range(0);
  panel_.set_plot_limits_clicked();
  EXPECT_EQ(ranges[9], (std::pair<double, double>{0, 0}));
}

TEST_F(PseudosectionPanelTest, GraphPicksMapToCellsOnlyWhileTheProfileIsValid) {
  layout({0, 100, 200}, {10, 20}, {{1, 1, 5, 1, 2}, {2, 1, 6, 3, 4}, {3, 2, 7, 1, 2}});
  panel_.set_pseudosection_display_scale();
  panel_.ip_profile_point_selected(1);
  panel_.diagonal_point_selected(1);
  EXPECT_TRUE(selected.empty());
  int32_t ierr = 0;
  panel_.update_pseudosection_display(false, 1, 1, ierr);
  panel_.ip_profile_point_selected(2);
  panel_.diagonal_point_selected(2);
  panel_.ip_profile_point_selected(9);  // no such point
  EXPECT_EQ(selected, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {3, 2}}));
  panel_.IPProfileValid = false;
  panel_.IPDiagonalProfileValid = true;
  panel_.diagonal_point_selected(1);
  EXPECT_EQ(selected.size(), 2u) << "the profile's flag decides";
  // One flag, two names.
  panel_.setIPDiagonalProfileValid(false);
  EXPECT_FALSE(panel_.IPDiagonaProfileValid());
}

TEST_F(PseudosectionPanelTest, GraphPointerCaptionsNameTheShownQuantity) {
  std::vector<std::string> captions;
  std::vector<double> ys;
  panel_.events.IPprofileMouseMove = [&](int16_t, int16_t, float, float, int32_t,
                                         const std::string& c, double, double y) {
    captions.push_back(c);
    ys.push_back(y);
  };
  panel_.events.UpdateStatusBarDisplay = [&](const std::string& c, double, double) {
    captions.push_back(c);
  };
  profile_.y_max = 50;
  panel_.ip_profile_mouse_move(0, 0, 1, 2, 1, 3, 20);
  v().loaded_survey_type = 10;
  s().display_window_index = 2;
  panel_.ip_profile_mouse_move(0, 0, 1, 2, 1, 3, 20);
  s().display_window_index = -1;
  s().display_csem_slot = 4;
  panel_.ip_profile_mouse_move(0, 0, 1, 2, 1, 3, 20);
  s().display_csem_slot = -1;
  v().cr_plot_mode = 2;
  panel_.ip_profile_mouse_move(0, 0, 1, 2, 1, 3, 20);
  v().cr_plot_mode = 4;
  panel_.ip_profile_mouse_move(0, 0, 1, 2, 1, 3, 20);
  panel_.diagonal_mouse_move(3, 20);
  EXPECT_EQ(captions, (std::vector<std::string>{"Resistivity", "AppRho", "Imag", "Phase", "",
                                                "Resistivity Diagonal"}));
  EXPECT_DOUBLE_EQ(ys[0], 50 - 20 - 1);
}

}  // namespace
}  // namespace orvex::display

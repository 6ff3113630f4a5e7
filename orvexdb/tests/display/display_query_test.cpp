// The condition of the display query built from the display selection.
#include "display/readings/display_query.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

namespace orvex::display {
namespace {

struct QueryCase {
  const char* what;
  std::function<void(view::ViewState&, DisplayControls&)> select;
  std::string condition;
};

void one_entry(ListControl& list, const char* text = "x", double data = 0) {
  list.clear();
  list.add(text, data);
}

void choose_sense(DisplayControls& c, const char* text, double data) {
  c.Combo_reading_sense.clear();
  c.Combo_reading_sense.add("All", 0);
  c.Combo_reading_sense.add(text, data);
  c.Combo_reading_sense.select(1);
}

std::vector<QueryCase> query_cases() {
  return {
      {"no array type", [](view::ViewState& s, DisplayControls&) { s.display_survey_type = -1; },
       "DataType = 1"},
      {"frequency of a frequency-domain selection",
       [](view::ViewState& s, DisplayControls& c) {
         s.display_survey_type = 1;
         s.display_data_type = 2;
         one_entry(c.Combo_frequency);
         s.selected_frequency_index = 1;
         s.selected_frequency = 0.5;
       },
       "SurveyType = 1 AND DataType = 2 AND TxFreq = 0.5"},
      {"a single-precision frequency is written as the single it is",
       [](view::ViewState& s, DisplayControls& c) {
         s.display_survey_type = 1;
         s.display_data_type = 2;
         one_entry(c.Combo_frequency);
         s.selected_frequency_index = 1;
         s.selected_frequency = static_cast<double>(0.3f);
       },
       "SurveyType = 1 AND DataType = 2 AND TxFreq = 0.3"},
      {"time domain ignores a chosen frequency",
       [](view::ViewState& s, DisplayControls& c) {
         s.display_survey_type = 1;
         one_entry(c.Combo_frequency);
         s.selected_frequency_index = 1;
         s.selected_frequency = 4;
       },
       "SurveyType = 1 AND DataType = 1"},
      {"an apostrophe in a line name is doubled",
       [](view::ViewState& s, DisplayControls& c) {
         s.display_survey_type = 1;
         one_entry(c.Combo_Rx_line[0]);
         s.selected_rx_lines[0] = "O'Hara";
       },
       "SurveyType = 1 AND DataType = 1 AND RxLine = 'O''Hara'"},
      {"all four lines in order",
       [](view::ViewState& s, DisplayControls& c) {
         s.display_survey_type = 2;
         for (auto* list :
              {&c.Combo_Rx_line[0], &c.Combo_Rx_line[1], &c.Combo_Tx_line[0], &c.Combo_Tx_line[1]})
           one_entry(*list);
         s.selected_rx_lines = {"R1", "R2"};
         s.selected_tx_lines = {"T1", "T2"};
       },
       "SurveyType = 2 AND DataType = 1 AND RxLine = 'R1' AND Rx2Line = 'R2' AND TxLine = 'T1' "
       "AND Tx2Line = 'T2'"},
      {"a line chosen while its list is empty",
       [](view::ViewState& s, DisplayControls&) {
         s.display_survey_type = 1;
         s.selected_rx_lines[0] = "100N";
       },
       "SurveyType = 1 AND DataType = 1"},
      {"TEM with all gains",
       [](view::ViewState& s, DisplayControls&) { s.display_survey_type = 4; },
       "SurveyType = 4 AND DataType = 1 AND Gain > 0 "},
      {"TEM with one gain",
       [](view::ViewState& s, DisplayControls& c) {
         s.display_survey_type = 4;
         choose_sense(c, "16", 16);
       },
       "SurveyType = 4 AND DataType = 1 AND Gain = 16"},
      {"RIP with a component code outside 1 to 4",
       [](view::ViewState& s, DisplayControls& c) {
         s.display_survey_type = 9;
         choose_sense(c, "Vxy", 7);
         s.selected_reading_sense = 7;
       },
       "SurveyType = 9 AND DataType = 1 AND Component = 'Vxy'"},
      {"CSEM total field",
       [](view::ViewState& s, DisplayControls& c) {
         s.display_survey_type = 10;
         choose_sense(c, "ETotal", 4);
         s.selected_reading_sense = 4;
       },
       "SurveyType = 10 AND DataType = 1 AND Component = 'ETotal'"},
      {"reading sense",
       [](view::ViewState& s, DisplayControls& c) {
         s.display_survey_type = 1;
         choose_sense(c, " C>P", -1);
         s.selected_reading_sense = -1;
       },
       "SurveyType = 1 AND DataType = 1 AND ReadingSense = -1"},
      {"dipole with two decimals",
       [](view::ViewState& s, DisplayControls&) {
         s.display_survey_type = 1;
         s.selected_rx_dipole_index = 1;
         s.selected_rx_dipole = 12.5;
       },
       "SurveyType = 1 AND DataType = 1 AND RxDipole = 12.50"},
      {"a dipole the two decimals do not hold keeps its own value",
       [](view::ViewState& s, DisplayControls&) {
         s.display_survey_type = 1;
         s.selected_rx_dipole_index = 1;
         s.selected_rx_dipole = static_cast<double>(10.004f);
       },
       "SurveyType = 1 AND DataType = 1 AND RxDipole = 10.004"},
      {"window set",
       [](view::ViewState& s, DisplayControls&) {
         s.display_survey_type = 1;
         s.selected_time_windows = 3;
       },
       "SurveyType = 1 AND DataType = 1 AND TimeWindows = 3"},
      {"data file",
       [](view::ViewState& s, DisplayControls&) {
         s.display_survey_type = 1;
         s.selected_file_id = 5;
       },
       "SurveyType = 1 AND DataType = 1 AND SurveyFileID = 5"},
      {"all files and all window sets add nothing",
       [](view::ViewState& s, DisplayControls&) {
         s.display_survey_type = 1;
         s.selected_file_id = -1;
         s.selected_time_windows = 0;
       },
       "SurveyType = 1 AND DataType = 1"},
  };
}

class DisplayQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_display_state();
    view::reset_view_state();
    reset_node_display_state();
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    reset_display_state();
    view::reset_view_state();
    reset_node_display_state();
  }
};

TEST_F(DisplayQueryTest, TheSelectionBecomesTheConditionInAnyLocale) {
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    const bool switched = std::setlocale(LC_ALL, locale) != nullptr;
    for (const QueryCase& c : query_cases()) {
      SCOPED_TRACE(std::string(c.what) + " / " + locale);
      reset_display_state();
      view::reset_view_state();
      reset_node_display_state();
      c.select(view::view_state(), display_controls());
      std::string condition = "previous text";
      build_display_data_query(condition);
      EXPECT_EQ(condition, c.condition);
    }
    if (!switched) GTEST_LOG_(INFO) << "locale " << locale << " not installed";
  }
}

TEST_F(DisplayQueryTest, SingleTextsReadBackToTheSameSingle) {
  for (float v : {0.3f, 10.04f, 12.5f, 1e-7f, 123456.79f, 16.0f}) {
    const std::string text = shortest_single_text(v);
    EXPECT_EQ(std::stof(text), v) << text;
  }
  EXPECT_EQ(single_condition_text(12.5, "0.00"), "12.50");
  EXPECT_EQ(single_condition_text(static_cast<double>(10.04f), "0.00"), "10.04");
  EXPECT_EQ(single_condition_text(static_cast<double>(10.004f), "0.00"), "10.004");
}

}  // namespace
}  // namespace orvex::display

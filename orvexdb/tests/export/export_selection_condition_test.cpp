// The texts of the reading selection's queries, as the database layer receives them.
#include "export/output_window_state.h"
#include "export/selection/selection_choices.h"
#include "export/selection/selection_condition.h"
#include "processing/processing_state.h"
#include "view/view_state.h"

#include "../support/node_tree_double.h"
#include "press_options_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orvex::output {
namespace {

struct ConditionCase {
  const char* name;
  std::function<void(OutputOptions&, SelectionConditionInputs&)> change;
  const char* expected;
};

TEST(OutputSelectionCondition, EachChoiceAddsItsExactText) {
  const ConditionCase cases[] = {
      {"nothing chosen", [](auto&, auto&) {}, " WHERE DataType = 1"},
      {"one survey type",
       [](auto&, auto& in) {
         in.current_survey_type = 2;
         in.has_tem_data = -1;
       },
       " WHERE DataType = 1"},
      {"all but TEM",
       [](auto&, auto& in) {
         in.survey_type_count = 2;
         in.has_tem_data = -1;
       },
       " WHERE DataType = 1 AND SurveyType <> 4"},
      {"an array type",
       [](auto&, auto& in) {
         in.survey_type_count = 2;
         in.current_survey_type = 2;
       },
       " WHERE DataType = 1 AND SurveyType = 2"},
      {"one window set used",
       [](auto& o, auto& in) {
         o.time_window_set_id = 3;
         in.used_window_set_count = 1;
       },
       " WHERE DataType = 1"},
      {"a window set",
       [](auto& o, auto& in) {
         o.time_window_set_id = 3;
         in.used_window_set_count = 2;
       },
       " WHERE DataType = 1 AND TimeWindows = 3"},
      {"two senses listed",
       [](auto&, auto& in) {
         in.current_survey_type = 1, in.data_sense_chosen = true, in.data_sense_data = 1;
         in.data_sense_count = 2;
       },
       " WHERE DataType = 1"},
      {"forward sense",
       [](auto&, auto& in) {
         in.current_survey_type = 1, in.data_sense_chosen = true, in.data_sense_data = 1;
         in.data_sense_count = 3;
       },
       " WHERE DataType = 1 AND ReadingSense > 0"},
      {"levels and depths",
       [](auto& o, auto&) {
         o.min_n_level = 2;
         o.max_n_level = 0;
         o.max_pseudodepth = 2.5f;
       },
       " WHERE DataType = 1 AND NLevel >=  2 AND PseudoDepth <=  2.5"},
      {"one dipole",
       [](auto& o, auto& in) {
         o.rx_dipole = 25;
         in.selected_dipole_count = 1;
       },
       " WHERE DataType = 1 AND RxDipole =  25"},
      {"two dipoles",
       [](auto& o, auto& in) {
         o.rx_dipole = 25;
         in.dipole_values = {25, 37.5f, 50};
         in.dipole_selected = {true, false, true};
         in.selected_dipole_count = 2;
       },
       " WHERE DataType = 1 AND (RxDipole =  25 OR RxDipole =  50)"},
      {"a component with a quote", [](auto& o, auto&) { o.component = "P\"1"; },
       " WHERE DataType = 1 AND Component = \"P\"\"1\""},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_output_window_state();
    reset_press_options_test();
    SelectionConditionInputs in;
    in.survey_type_count = 1;
    c.change(test_options(), in);
    EXPECT_EQ(selection_condition(in, test_options()), c.expected);
  }
  reset_output_window_state();
  reset_press_options_test();
}

TEST(OutputSelectionCondition, NodePartAndOrder) {
  using Tree = processing::testing::FakeTree;
  EXPECT_EQ(selection_node_part(nullptr), " ");
  const Tree all({{12, 0, true}, {15, 1, true}});
  EXPECT_EQ(selection_node_part(&all), " ");
  const Tree none({{12, 0, false}, {15, 1, false}});
  EXPECT_EQ(selection_node_part(&none), " ");
  const Tree some({{12, 0, true}, {15, 1, true}, {16, 1, false}});
  EXPECT_EQ(selection_node_part(&some), " AND Owner  IN(12,15)");
  EXPECT_EQ(selection_order(false),
            " ORDER BY SurveyType,C1X,C1Y,C1Depth,C2X,C2Y,C2Depth,P1X,P1Y,P1Depth,P2X,P2Y,P2Depth");
  EXPECT_EQ(selection_order(true),
            " ORDER BY SurveyType,P1X,P1Y,P1Depth,P2X,P2Y,P2Depth,C1X,C1Y,C1Depth,C2X,C2Y,C2Depth");
}

TEST(OutputSelectionChoices, TheWindowsChoicesReachTheCondition) {
  reset_output_window_state();
  reset_press_options_test();
  view::reset_view_state();
  processing::reset_processing_state();
  OutputWindow window;
  window.controls.data_sense = ListControl{{{"All", -999}, {"C>P", -1}, {"C<P", 1}}, 1};
  window.controls.output_data.index = 1;
  window.dipole_values = {25, 50};
  window.dipole_selected = {true, true};
  window.selected_dipole_count = 2;
  output_window_state().survey_type_count = 2;
  test_options().rx_dipole = 25;
  processing::current_window_set().MxStart = 120;
  const SelectionChoices s = selection_choices(window, nullptr, 2, 1);
  EXPECT_EQ(selection_condition(s.condition, test_options()),
            " WHERE DataType = 2 AND SurveyType = 1 AND ReadingSense < 0 AND (RxDipole =  25 OR "
            "RxDipole =  50)");
  EXPECT_TRUE(s.resistivity_only);
  EXPECT_EQ(s.mx_start, 120);
  reset_output_window_state();
  reset_press_options_test();
  view::reset_view_state();
  processing::reset_processing_state();
}

}  // namespace
}  // namespace orvex::output

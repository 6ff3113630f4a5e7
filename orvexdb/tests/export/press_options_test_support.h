// The options and selection choices a test hands the writers and helpers it runs, as a
// press hands its own in the request: a test sets them, and the requests and calls it
// makes take them from here. Every test starts with the defaults, as every press starts
// from the window.
#pragma once

#include "export/output_options.h"
#include "export/selection/selection_choices.h"

#include <gtest/gtest.h>

namespace orvex::output {

inline OutputOptions& test_options() {
  static OutputOptions options;
  return options;
}

// The press's selection choices, for a request without a window; with one, only the
// condition's data and array types are read (press_choices).
inline SelectionChoices& test_choices() {
  static SelectionChoices choices;
  return choices;
}

// The choices a press of the window makes with the test's data and array types.
inline SelectionChoices press_choices(const OutputWindow& window) {
  return selection_choices(window, window.site_map.tree, test_choices().condition.current_data_type,
                           test_choices().condition.current_survey_type);
}

inline void reset_press_options_test() { test_options() = OutputOptions{}; }
inline void reset_press_choices_test() { test_choices() = SelectionChoices{}; }

namespace testing {

class PressOptionsReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    reset_press_options_test();
    reset_press_choices_test();
  }
};

inline const bool press_options_reset_installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new PressOptionsReset);
  return true;
}();

}  // namespace testing

}  // namespace orvex::output

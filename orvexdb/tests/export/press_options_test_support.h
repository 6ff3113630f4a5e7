// The options a test hands the writers and helpers it runs, as a press hands its copy in
// the request: a test sets them, and the requests and calls it makes take them from here.
// Every test starts with the defaults, as every press starts from the window.
#pragma once

#include "export/output_options.h"

#include <gtest/gtest.h>

namespace orvex::output {

inline OutputOptions& test_options() {
  static OutputOptions options;
  return options;
}

inline void reset_press_options_test() { test_options() = OutputOptions{}; }

namespace testing {

class PressOptionsReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { reset_press_options_test(); }
};

inline const bool press_options_reset_installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new PressOptionsReset);
  return true;
}();

}  // namespace testing

}  // namespace orvex::output

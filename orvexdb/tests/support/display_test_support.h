// Shared set-up of the display tests: the utility fixture with the numerical library
// found where the build put it, released after each test.
#pragma once

#include "util/runtime/support_libraries.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"
#include "util_test_support.h"

#include <filesystem>

namespace orvex::display::testing {

class DisplayTest : public orvex::util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    util::system_folders().program_folder =
        std::filesystem::path(QELMATH_SO_PATH).parent_path().string() + "/";
  }
  void TearDown() override {
    util::free_qelmath();
    UtilTest::TearDown();
  }
  std::vector<std::string> shown() const { return prompt_->texts(); }
};

}  // namespace orvex::display::testing

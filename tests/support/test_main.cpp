// The main of every test program: the C locale, and a fresh state before each test.
#include <gtest/gtest.h>

#include "fresh_state.h"

namespace {
class FreshStateBeforeEachTest : public ::testing::EmptyTestEventListener {
  // Runs before the fixture is made, so a fixture's SetUp sees the fresh state too.
  void OnTestStart(const ::testing::TestInfo&) override { kestrine::testing::fresh_state(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  kestrine::testing::use_c_locale();
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStateBeforeEachTest);
  return RUN_ALL_TESTS();
}

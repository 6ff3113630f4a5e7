// The main of every test program: the C locale, a fresh state before each test, and a
// settings folder of the program's own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fresh_state.h"
#include "scratch_folder.h"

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
  // The settings the program saves (recent files, folders, a projection chosen) go to a
  // folder removed at the end: a test that saves them must never change those of the user
  // who runs the tests. A test that needs a folder of its own sets it over this one.
  const kestrine::testing::ScratchFolder settings(false, "kestrine-test-settings-");
  ::setenv("XDG_CONFIG_HOME", settings.path().c_str(), 1);
  return RUN_ALL_TESTS();
}

// The program binds the EM inversion library from its own library folders: with no
// library file there, the run's call fails with the system's message, not a crash.
#include "../support/util_test_support.h"

#include "eminv/emlayer_library.h"
#include "emlayer/emlayer_api.h"
#include "program/program_hooks.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace em = kestrine::emlayer;

class ProgramEmLayerBindingTest : public orvex::util::testing::UtilTest {};

TEST_F(ProgramEmLayerBindingTest, HooksInstallTheBindingThatReportsAMissingLibrary) {
  std::filesystem::create_directories(path("program"));
  orvex::util::system_folders().program_folder = path("program") + "/";
  orvex::install_program_hooks();
  auto* library = dynamic_cast<orvex::eminv::EmLayerLibrary*>(&em::current_emlayer());
  ASSERT_NE(library, nullptr);
  em::EmLayerBuffers buffers;
  em::EmLayerArgs args = em::args_of(buffers);
  try {
    library->invoke(args);
    ADD_FAILURE() << "a library was found where none was put";
  } catch (const em::EmLayerError& e) {
    EXPECT_STREQ(e.what(), "The EM inversion library (EMlayer) is not installed");
  }
}

}  // namespace

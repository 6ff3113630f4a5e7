// The numerical library sits where the program looks for it: beside the program's own
// folder, in the build tree as in an installed tree. The install test runs this with
// KESTRINE_PROGRAM_FOLDER naming the bin folder of a freshly installed prefix.
#include "../support/util_test_support.h"

#include "util/runtime/program_folders.h"
#include "util/runtime/support_libraries.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

namespace orvex::util::testing {
namespace {

namespace fs = std::filesystem;

using LibraryLayoutTest = UtilTest;

TEST_F(LibraryLayoutTest, ProgramFolderLookupFindsTheLibrary) {
  const char* installed = std::getenv("KESTRINE_PROGRAM_FOLDER");
  const std::string program = installed ? std::string(installed) : get_program_folder();
  system_folders().program_folder = program;

  const std::string found = find_program_file(qelmath_library_name);
  const fs::path expected =
      (fs::path(program) / "../lib/kestrine/libqelmath.so").lexically_normal();
  ASSERT_EQ(found, expected.string()) << "program folder " << program;
  // In the build tree this is the library the build just made, not a copy.
  if (!installed) {
    EXPECT_TRUE(fs::equivalent(found, QELMATH_SO_PATH));
  }

  const ModuleHandle module = load_qelmath();
  ASSERT_NE(module, nullptr);
  EXPECT_NE(::dlsym(module, "CRDPRM"), nullptr);
  EXPECT_EQ(get_file_version(found), "5.8.0.0");
  EXPECT_TRUE(prompt_->shown().empty());
  free_qelmath();
}

}  // namespace
}  // namespace orvex::util::testing

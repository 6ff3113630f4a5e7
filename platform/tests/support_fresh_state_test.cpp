// The shared test support: the fresh state before each test, the scratch folder and the
// test data path.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/fresh_state.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"

namespace {

namespace fs = std::filesystem;
namespace kt = kestrine::testing;

int g_hook_runs = 0;
const bool kCountingHook = kt::add_reset_hook([] { ++g_hook_runs; });

TEST(SupportFreshState, HooksRunAndTheCLocaleReturns) {
  // The test main ran the hooks before this test began.
  EXPECT_GT(g_hook_runs, 0);
  const int before = g_hook_runs;
  std::setlocale(LC_ALL, "C.UTF-8");
  kt::fresh_state();
  EXPECT_EQ(g_hook_runs, before + 1);
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

TEST(SupportScratchFolder, IsPrivateAndGoesWithEverythingInIt) {
  const fs::path start = fs::current_path();
  fs::path kept;
  {
    const kt::ScratchFolder entered(true);
    kept = entered.path();
    EXPECT_TRUE(fs::is_directory(kept));
    EXPECT_EQ(fs::current_path(), kept);
    fs::create_directories(entered / "sub");
    std::ofstream(entered / "sub" / "file.txt") << "x";
    const kt::ScratchFolder other;
    EXPECT_NE(other.path(), kept);
  }
  EXPECT_FALSE(fs::exists(kept));
  EXPECT_EQ(fs::current_path(), start);
}

TEST(SupportTestData, FindsTheRealFilesAndNamesWhatIsMissing) {
  EXPECT_TRUE(fs::is_directory(kt::testdata_folder()));
  EXPECT_TRUE(fs::is_regular_file(kt::testdata("geosoft-grids/om_float.grd")));
  try {
    kt::testdata("geosoft-grids/no-such-file.grd");
    ADD_FAILURE() << "a missing file was not reported";
  } catch (const kt::MissingTestData& e) {
    EXPECT_NE(std::string(e.what()).find("geosoft-grids/no-such-file.grd"), std::string::npos)
        << e.what();
  }
}

TEST(SupportTestData, TheEnvironmentNamesTheFolderAndAMissingOneSaysWhereItLooked) {
  const kt::ScratchFolder elsewhere;
  EXPECT_EQ(kt::find_testdata_folder(elsewhere.path().c_str()), elsewhere.path());
  for (const char* unset : {static_cast<const char*>(nullptr), ""})
    EXPECT_EQ(kt::find_testdata_folder(unset), fs::path(KESTRINE_TESTDATA_DIR).lexically_normal());
  const fs::path missing = elsewhere / "no-data-here";
  try {
    kt::find_testdata_folder(missing.c_str());
    ADD_FAILURE() << "a missing folder was not reported";
  } catch (const kt::MissingTestData& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find(missing.string()), std::string::npos) << text;
    EXPECT_NE(text.find("KESTRINE_TESTDATA"), std::string::npos) << text;
  }
}

}  // namespace

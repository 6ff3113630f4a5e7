// The rows the imports store stay the rows they stored before they were made fast for
// survey-sized files: a Prosys file and a column file of 3,000 readings (a roll-along
// line, and the real records repeated at the same electrodes), imported through the
// import window, each against the digest of every row the earlier import stored.
#include "../support/config_folder_override.h"

#include "bench/support/bench_program.h"
#include "bench/support/stored_rows.h"
#include "bench/support/synthetic_instrument_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::bench {
namespace {

TEST(ImportedSurveyRows, EachFileStoresTheRowsTheEarlierImportStored) {
  struct Case {
    const char* what;
    bool column_file;
    Positions positions;
    const char* digest;  // of the rows the import stored before
  };
  const std::vector<Case> cases{
      {"Prosys, roll-along", false, Positions::Distinct, "f5a8273f5cf0f78d"},
      {"Prosys, repeat readings", false, Positions::Repeated, "b3bba8d6e6137b1b"},
      {"column file, roll-along", true, Positions::Distinct, "32a5f8a1d1f5a11b"},
      {"column file, repeat readings", true, Positions::Repeated, "f0520aebc007ad43"},
  };
  const testing::ConfigFolderOverride settings((run_folder() / "config").string());
  const std::filesystem::path survey = run_folder() / "rows.mdb";
  for (const Case& c : cases) {
    reset_bench_program();
    create_survey(survey);
    const std::filesystem::path file =
        c.column_file ? column_file(3000, c.positions) : prosys_file(3000, c.positions);
    EXPECT_EQ(import_files({file}), 3000) << c.what;
    close_survey();
    EXPECT_EQ(stored_rows_digest(survey), c.digest) << c.what;
  }
  reset_bench_program();
}

}  // namespace
}  // namespace orvex::bench

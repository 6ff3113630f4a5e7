// The rows the imports store stay the rows they stored before they were made fast for
// survey-sized files: a Prosys file and a column file of 3,000 readings (a roll-along
// line, and the real records repeated at the same electrodes), imported through the
// import window, each against the digest of every row the earlier import stored.
#include "../support/config_folder_override.h"
#include "../support/survey_db_test_support.h"

#include "bench/support/bench_program.h"
#include "bench/support/stored_rows.h"
#include "bench/support/synthetic_instrument_files.h"
#include "import/store/plot_point_upkeep.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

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

// How many readings were rewritten since the trigger was made: the import gives a new
// reading the values of the upkeep that ends it before its row is first written.
int64_t rewritten_readings(const std::filesystem::path& survey) {
  sqlite3* file = nullptr;
  EXPECT_EQ(sqlite3_open(survey.c_str(), &file), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(file, "SELECT COUNT(*) FROM Rewritten", -1, &count, nullptr),
            SQLITE_OK);
  const int64_t n = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
  sqlite3_finalize(count);
  sqlite3_close(file);
  return n;
}

TEST(ImportedSurveyRows, TheUpkeepEndingAnImportRewritesOnlyItsFirstReadingAndGivesTheSameRows) {
  struct Case {
    const char* what;
    bool column_file;
    Positions positions;
  };
  const std::vector<Case> cases{
      {"Prosys, roll-along", false, Positions::Distinct},
      {"column file, repeat readings", true, Positions::Repeated},
  };
  const testing::ConfigFolderOverride settings((run_folder() / "config").string());
  const std::filesystem::path survey = run_folder() / "placed.mdb";
  const std::string count_rewrites =
      "CREATE TABLE Rewritten (ID INTEGER); CREATE TRIGGER count AFTER UPDATE ON [Readings "
      "Data Table] BEGIN INSERT INTO Rewritten VALUES (NEW.ReadingID); END;";
  const std::string forget_rewrites = "DROP TRIGGER count; DROP TABLE Rewritten;";
  for (const Case& c : cases) {
    reset_bench_program();
    create_survey(survey);
    db::testing::run_on_file(survey.string(), count_rewrites);
    const std::filesystem::path file =
        c.column_file ? column_file(500, c.positions) : prosys_file(500, c.positions);
    EXPECT_EQ(import_files({file}), 500) << c.what;
    close_survey();
    // A file's repeat readings are new rows too; the upkeep writes its first reading.
    EXPECT_EQ(rewritten_readings(survey), 1) << c.what;
    db::testing::run_on_file(survey.string(), forget_rewrites);
    const std::string imported = stored_rows_digest(survey);
    // The upkeep alone, on rows that hold none of what it computes, gives the same rows.
    db::testing::run_on_file(
        survey.string(),
        "UPDATE [Readings Data Table] SET PlotPoint = -5, PlotPointX = NULL, PlotPointY = 7, "
        "MapPlotPointX = 1e6, MapPlotPointY = NULL, PseudoDepth = 99, ReadingSense = 3, "
        "MapPlotPointZ = NULL, C1X = 123, MapC2Y = NULL, P1Z = 4, MapP2X = -1e32");
    ASSERT_NE(stored_rows_digest(survey), imported) << c.what;
    open_survey(survey);
    EXPECT_EQ(import::update_plot_points(), 0) << c.what;
    close_survey();
    EXPECT_EQ(stored_rows_digest(survey), imported) << c.what;
  }
  reset_bench_program();
}

}  // namespace
}  // namespace orvex::bench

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
#include "import/store/reading_store_state.h"
#include "import/store/stored_plot_points.h"
#include "util/runtime/program_preferences.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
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
      // The Prosys rows hold the instrument's own total chargeability, no longer the one
      // the decay gave.
      {"Prosys, roll-along", false, Positions::Distinct, "75b92b35acd70292"},
      {"Prosys, repeat readings", false, Positions::Repeated, "6d7df1525553c298"},
      // The column file gives no windows: its rows hold no window set made of the
      // import's Mx window.
      {"column file, roll-along", true, Positions::Distinct, "ea2bcf1dab595899"},
      {"column file, repeat readings", true, Positions::Repeated, "ab907158195cd435"},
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

// One value of the survey file, by a statement giving one row.
kestrine::dao::Value stored_value(const std::filesystem::path& survey, const char* sql) {
  sqlite3* file = nullptr;
  EXPECT_EQ(sqlite3_open(survey.c_str(), &file), SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(file, sql, -1, &row, nullptr), SQLITE_OK);
  kestrine::dao::Value value;
  if (sqlite3_step(row) == SQLITE_ROW) {
    if (sqlite3_column_type(row, 0) == SQLITE_TEXT)
      value = kestrine::dao::Value(
          std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))));
    else if (sqlite3_column_type(row, 0) != SQLITE_NULL)
      value = kestrine::dao::Value(sqlite3_column_double(row, 0));
  }
  sqlite3_finalize(row);
  sqlite3_close(file);
  return value;
}

// How many readings were rewritten since the trigger was made: the import gives a new
// reading the values of the upkeep that ends it before its row is first written.
// Every write to a stored reading counted into a table of its own, and the count taken
// away again before the rows are compared.
constexpr const char* kCountRewrites =
    "CREATE TABLE Rewritten (ID INTEGER); CREATE TRIGGER count AFTER UPDATE ON [Readings "
    "Data Table] BEGIN INSERT INTO Rewritten VALUES (NEW.ReadingID); END;";
constexpr const char* kForgetRewrites = "DROP TRIGGER count; DROP TABLE Rewritten;";

int64_t rewritten_readings(const std::filesystem::path& survey) {
  const kestrine::dao::Value n = stored_value(survey, "SELECT COUNT(*) FROM Rewritten");
  return n.is_null() ? -1 : static_cast<int64_t>(n.as_double());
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
  for (const Case& c : cases) {
    reset_bench_program();
    create_survey(survey);
    db::testing::run_on_file(survey.string(), kCountRewrites);
    const std::filesystem::path file =
        c.column_file ? column_file(500, c.positions) : prosys_file(500, c.positions);
    EXPECT_EQ(import_files({file}), 500) << c.what;
    close_survey();
    // A file's repeat readings are new rows too; the upkeep writes its first reading.
    EXPECT_EQ(rewritten_readings(survey), 1) << c.what;
    db::testing::run_on_file(survey.string(), kForgetRewrites);
    const std::string imported = stored_rows_digest(survey);
    // The upkeep alone, on rows that hold none of what it computes, gives the same rows.
    db::testing::run_on_file(
        survey.string(),
        "UPDATE [Readings Data Table] SET PlotPoint = -5, PlotPointX = NULL, PlotPointY = 7, "
        "MapPlotPointX = 1e6, MapPlotPointY = NULL, PseudoDepth = 99, ReadingSense = 3, "
        "MapPlotPointZ = NULL, C1X = 123, MapC2Y = NULL, P1Z = NULL, MapP2X = -1e32");
    ASSERT_NE(stored_rows_digest(survey), imported) << c.what;
    open_survey(survey);
    EXPECT_EQ(import::update_plot_points(), 0) << c.what;
    close_survey();
    EXPECT_EQ(stored_rows_digest(survey), imported) << c.what;
  }
  reset_bench_program();
}

// A column file of roll-along readings and, after them, one reading with its receiver
// electrodes moved: `receiver_shift` moves both, `receiver_scale` scales their dipole.
std::filesystem::path column_file_ending_with(const char* name, int32_t readings,
                                              double receiver_shift, double receiver_scale) {
  std::string text = column_file_text(readings, Positions::Distinct);
  const size_t end = text.rfind("\r\n", text.size() - 3);
  std::string last = text.substr(end + 2);
  // El-array, xA, xB, xM, xN, then the measured values.
  std::array<size_t, 5> commas{};
  for (size_t k = 0, at = 0; k < commas.size(); ++k, ++at) commas[k] = at = last.find(',', at);
  const std::string_view fields(last);
  double m = 0, n = 0;
  const auto number = [&](size_t k, double& v) {
    const std::string_view digits = fields.substr(commas[k] + 1, commas[k + 1] - commas[k] - 1);
    std::from_chars(digits.begin(), digits.end(), v);
  };
  number(2, m);
  number(3, n);
  const double moved_m = m + receiver_shift;
  const double moved_n = moved_m + (n - m) * receiver_scale;
  std::string moved = last.substr(0, commas[2] + 1);
  for (const double v : {moved_m, moved_n}) {
    char out[32];
    const auto r = std::to_chars(out, out + sizeof out, v, std::chars_format::fixed, 2);
    moved.append(out, r.ptr).push_back(',');
  }
  moved.pop_back();
  last = moved + last.substr(commas[4]);
  text += last;
  const std::filesystem::path path = run_folder() / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(ImportedSurveyRows, TheUpkeepEndingAnImportPassesOverNoReadingALaterOneChanges) {
  struct Case {
    const char* what;
    std::vector<std::filesystem::path> files;
    int64_t readings;
    // Where given, the run follows an earlier file whose every seventh reading was
    // changed so: whatever the new readings prove, the earlier ones are walked.
    const char* earlier_change = nullptr;
    // Where above 0, the run is a Res2dinv file of that many data (of several dipoles,
    // the smallest first met late) after `files`, imported in runs of their own.
    int32_t res2dinv_data = 0;
    // Where 0 or above, the plot-point convention of both upkeeps: 2 and 5 count the
    // n-level in the dipole spacing.
    int32_t convention = -1;
  };
  const testing::ConfigFolderOverride settings((run_folder() / "config").string());
  const std::vector<Case> cases{
      {"one roll-along file", {column_file(300, Positions::Distinct)}, 300},
      {"two files in one run",
       {column_file(300, Positions::Distinct), column_file(300, Positions::Repeated)},
       600},
      {"a last reading of a smaller dipole at new stations",
       {column_file_ending_with("smaller_dipole.csv", 300, 0.0, 0.25)},
       301},
      {"a smaller dipole in the second file of the run",
       {column_file(300, Positions::Distinct),
        column_file_ending_with("second_smaller_dipole.csv", 20, 0.0, 0.5)},
       321},
      {"a last reading at stations between the others",
       {column_file_ending_with("between_stations.csv", 300, 0.5, 1.0)},
       301},
      // The stations a file with elevations places are stored once it is read, after its
      // readings: the readings they leave holding what the lookup gives are passed over.
      {"a roll-along file with elevations",
       {column_file(300, Positions::Distinct, ColumnShape{.lines = 1, .elevations = true})},
       300},
      {"three lines with elevations",
       {column_file(300, Positions::Distinct, ColumnShape{.lines = 3, .elevations = true})},
       300},
      {"repeat readings with elevations",
       {column_file(300, Positions::Repeated, ColumnShape{.lines = 1, .elevations = true})},
       300},
      {"elevations for the stations of the file before them in the run",
       {column_file(300, Positions::Distinct),
        column_file(300, Positions::Distinct, ColumnShape{.lines = 1, .elevations = true})},
       600},
      {"elevations given again by a second file of the run",
       {column_file(300, Positions::Distinct, ColumnShape{.lines = 3, .elevations = true}),
        column_file(300, Positions::Repeated, ColumnShape{.lines = 3, .elevations = true})},
       600},
      {"an earlier file's reading sense that does not read as stored",
       {column_file(300, Positions::Repeated)},
       600,
       "ReadingSense = ReadingSense + 0.25"},
      {"an earlier file's missing plot-point elevation",
       {column_file(300, Positions::Repeated)},
       600,
       "MapPlotPointZ = NULL"},
      {"an earlier file's missing dipole",
       {column_file(300, Positions::Repeated)},
       600,
       "Dipole = NULL"},
      {"an earlier file's missing electrode IDs",
       {column_file(300, Positions::Repeated)},
       600,
       "C1ElectrodeID = NULL, P2ElectrodeID = NULL"},
      {"an earlier file's plot point and position out of place",
       {column_file(300, Positions::Repeated)},
       600,
       "PlotPoint = -5, MapC1X = 1e6"},
      {"a smaller dipole last, n-levels counted in the spacing",
       {column_file_ending_with("smaller_dipole_nlevel.csv", 300, 0.0, 0.25)},
       301,
       nullptr,
       0,
       2},
      {"a smaller dipole last, pole n-levels counted in the spacing",
       {column_file_ending_with("smaller_dipole_pole.csv", 300, 0.0, 0.25)},
       301,
       nullptr,
       0,
       5},
      {"a Res2dinv file of several dipoles", {}, 700, nullptr, 700},
      {"a Res2dinv file, n-levels counted in the spacing", {}, 700, nullptr, 700, 2},
      {"a Res2dinv file after a column file",
       {column_file(300, Positions::Distinct)},
       1000,
       nullptr,
       700},
  };
  const std::filesystem::path survey = run_folder() / "passed_over.mdb";
  for (const Case& c : cases) {
    reset_bench_program();
    if (c.convention >= 0) util::program_preferences().plotpoint_convention = c.convention;
    create_survey(survey);
    if (c.earlier_change) {
      EXPECT_EQ(import_files({column_file(300, Positions::Distinct)}), 300) << c.what;
      close_survey();
      db::testing::run_on_file(survey.string(), std::string("UPDATE [Readings Data Table] SET ") +
                                                    c.earlier_change + " WHERE ReadingID % 7 = 3");
      open_survey(survey);
    }
    if (!c.files.empty()) {
      EXPECT_EQ(import_files(c.files), c.readings - c.res2dinv_data) << c.what;
    }
    if (c.res2dinv_data > 0) {
      EXPECT_EQ(import_res2dinv_file(res2dinv_file(c.res2dinv_data, Positions::Distinct), "0N"),
                c.readings)
          << c.what;
    }
    close_survey();
    // The upkeep walking every reading finds each as the import's upkeep left it.
    const std::string imported = stored_rows_digest(survey);
    open_survey(survey);
    EXPECT_EQ(import::update_plot_points(), 0) << c.what;
    close_survey();
    EXPECT_EQ(stored_rows_digest(survey), imported) << c.what;
  }
  reset_bench_program();
}

// A new survey of 300 readings from a column file: the digest of its rows, and what the
// import placed, as the run records it.
std::pair<std::string, import::PlacedReadings> import_placed_readings(
    const std::filesystem::path& survey, const char* what) {
  reset_bench_program();
  create_survey(survey);
  EXPECT_EQ(import_files({column_file(300, Positions::Distinct)}), 300) << what;
  close_survey();
  import::PlacedReadings placed;
  for (int32_t id = 1; id <= 300; ++id) placed.ids.push_back(id);
  placed.spacing =
      stored_value(survey, "SELECT MIN(Dipole) FROM [Readings Data Table] WHERE Dipole > 0")
          .as_single();
  placed.convention = util::program_preferences().plotpoint_convention;
  return {stored_rows_digest(survey), placed};
}

TEST(ImportedSurveyRows, TheUpkeepWalksThePlacedReadingsWhereWhatTheyWerePlacedFromChanged) {
  struct Case {
    const char* what;
    bool positions_moved;  // the lookup finds a station elsewhere than it was placed
    float spacing_change;
    int32_t convention_change;
    bool broken;
  };
  const std::vector<Case> cases{
      // The control: what the placement holds true is taken as the proof it is.
      {"nothing changed", false, 0, 0, false},
      {"a station found elsewhere", true, 0, 0, false},
      {"a smaller dipole spacing", false, -0.5f, 0, false},
      {"another plot-point convention", false, 0, 1, false},
      {"a write the run could not follow", false, 0, 0, true},
  };
  const testing::ConfigFolderOverride settings((run_folder() / "config").string());
  const std::filesystem::path survey = run_folder() / "walked.mdb";
  for (const Case& c : cases) {
    const auto [imported, as_imported] = import_placed_readings(survey, c.what);
    import::PlacedReadings placed = as_imported;
    *placed.spacing += c.spacing_change;
    *placed.convention += c.convention_change;
    placed.broken = c.broken;
    if (c.positions_moved) {
      const std::string line =
          stored_value(survey, "SELECT TxLine FROM [Readings Data Table] WHERE ReadingID = 2")
              .as_text();
      const double station =
          stored_value(survey, "SELECT C1 FROM [Readings Data Table] WHERE ReadingID = 2")
              .as_double();
      placed.positions[{line, station}] = {1, 2, 3, 4, 5};
    }
    // Readings that hold neither their positions nor their plot points.
    const std::string scramble =
        std::string(
            "UPDATE [Readings Data Table] SET PlotPoint = -5, PlotPointX = NULL, "
            "MapPlotPointX = 1e6, PseudoDepth = 99, ReadingSense = 3") +
        (c.positions_moved ? ", C1X = 123, MapC2Y = NULL, P1Z = NULL" : "") +
        " WHERE ReadingID > 1";
    db::testing::run_on_file(survey.string(), scramble);
    ASSERT_NE(stored_rows_digest(survey), imported) << c.what;
    open_survey(survey);
    EXPECT_EQ(import::update_plot_points_after_import(placed), 0) << c.what;
    close_survey();
    const bool walked =
        c.positions_moved || c.spacing_change != 0 || c.convention_change != 0 || c.broken;
    EXPECT_EQ(stored_rows_digest(survey) == imported, walked) << c.what;
  }
  reset_bench_program();
}

// The upkeep that passes over the readings a run placed still walks the table's first and
// last readings: a scrambled first or last reading is placed again, one between them is
// passed over (the control).
TEST(ImportedSurveyRows, TheUpkeepAfterAnImportWalksTheTablesFirstAndLastReadings) {
  struct Case {
    const char* what;
    int32_t scrambled;  // ReadingID
    bool placed_again;
  };
  const std::vector<Case> cases{
      {"the first reading", 1, true},
      {"the last reading", 300, true},
      {"a reading between them", 150, false},
  };
  const testing::ConfigFolderOverride settings((run_folder() / "config").string());
  const std::filesystem::path survey = run_folder() / "first_last.mdb";
  for (const Case& c : cases) {
    const auto [imported, placed] = import_placed_readings(survey, c.what);
    db::testing::run_on_file(survey.string(),
                             "UPDATE [Readings Data Table] SET PlotPoint = -5, PlotPointX = NULL, "
                             "MapPlotPointX = 1e6, PseudoDepth = 99 WHERE ReadingID = " +
                                 std::to_string(c.scrambled));
    ASSERT_NE(stored_rows_digest(survey), imported) << c.what;
    open_survey(survey);
    EXPECT_EQ(import::update_plot_points_after_import(placed), 0) << c.what;
    close_survey();
    EXPECT_EQ(stored_rows_digest(survey) == imported, c.placed_again) << c.what;
  }
  reset_bench_program();
}

// The plot-point elevations the upkeep leaves the earlier readings of a survey, some of
// them without one and some holding one of their own, once a file with elevations has
// placed its stations: on one line, whose stations cover no area and so give no reading
// an elevation, and on three. Each against the digest of every row the upkeep stored
// while it looked each reading up in the stations' triangulation.
TEST(ImportedSurveyRows, TheElevationsTheUpkeepGivesEarlierReadingsAreThoseItGaveBefore) {
  struct Case {
    const char* what;
    ColumnShape shape;
    const char* digest;  // of the rows the upkeep stored before
    // The file with elevations: its readings at the same electrodes again and again share
    // their plot points.
    Positions positions = Positions::Distinct;
  };
  const std::vector<Case> cases{
      {"stations on one line", ColumnShape{.lines = 1, .elevations = true}, "67c4d435c4a2b978"},
      {"stations on three lines", ColumnShape{.lines = 3, .elevations = true}, "7b8414450f228810"},
      {"repeat readings on three lines", ColumnShape{.lines = 3, .elevations = true},
       "187df5013fd4aa96", Positions::Repeated},
  };
  const testing::ConfigFolderOverride settings((run_folder() / "config").string());
  const std::filesystem::path survey = run_folder() / "earlier_elevations.mdb";
  for (const Case& c : cases) {
    reset_bench_program();
    create_survey(survey);
    EXPECT_EQ(import_files({column_file(300, Positions::Distinct)}), 300) << c.what;
    close_survey();
    db::testing::run_on_file(survey.string(),
                             "UPDATE [Readings Data Table] SET MapPlotPointZ = CASE WHEN ReadingID "
                             "% 7 = 3 THEN NULL ELSE 123.5 END WHERE ReadingID % 7 IN (3, 4)");
    open_survey(survey);
    EXPECT_EQ(import_files({column_file(300, c.positions, c.shape)}), 600) << c.what;
    close_survey();
    EXPECT_EQ(stored_rows_digest(survey), c.digest) << c.what;
  }
  reset_bench_program();
}

// The plot-point elevations a column file's new readings are inserted with, foreseen from
// the stations the file stores once it is read, leave every stored row as the elevation
// pass alone gives it: into an empty survey, and over earlier readings, where the file's
// stations are already stored (which the foresight does not follow, and the pass mends).
// Where the foresight holds, the pass writes fewer readings.
TEST(ImportedSurveyRows, ElevationsForeseenAtTheInsertGiveTheRowsThePassAloneGives) {
  struct Case {
    const char* what;
    Positions positions;
    // The file imported before, if any.
    std::optional<ColumnShape> earlier;
    bool fewer_writes;
    // The program's choice of elevations between stations: 0 from their triangulation.
    int32_t interpolation = 0;
  };
  const ColumnShape three_lines{.lines = 3, .elevations = true};
  const std::vector<Case> cases{
      {"three lines", Positions::Distinct, std::nullopt, true},
      {"repeat readings on three lines", Positions::Repeated, std::nullopt, true},
      {"over earlier readings without elevations", Positions::Distinct, ColumnShape{}, true},
      {"over earlier readings at the same stations", Positions::Repeated, three_lines, false},
      {"the triangulation not chosen", Positions::Distinct, std::nullopt, false, 1},
  };
  const testing::ConfigFolderOverride settings((run_folder() / "config").string());
  const std::filesystem::path survey = run_folder() / "foreseen.mdb";
  const std::array<std::filesystem::path, 2> kept = {run_folder() / "foreseen_not.mdb",
                                                     run_folder() / "foreseen_yes.mdb"};
  for (const Case& c : cases) {
    std::array<int64_t, 2> rewrites{};
    for (const bool foresee : {false, true}) {
      reset_bench_program();
      import::reading_store_state().foresee_elevations = foresee;
      util::program_preferences().ElevationInterpolation = c.interpolation;
      create_survey(survey);
      if (c.earlier) {
        EXPECT_EQ(import_files({column_file(300, Positions::Distinct, *c.earlier)}), 300) << c.what;
      }
      close_survey();
      db::testing::run_on_file(survey.string(), kCountRewrites);
      open_survey(survey);
      EXPECT_EQ(import_files({column_file(300, c.positions, three_lines)}), c.earlier ? 600 : 300)
          << c.what;
      close_survey();
      rewrites[foresee] = rewritten_readings(survey);
      db::testing::run_on_file(survey.string(), kForgetRewrites);
      copy_survey_file(survey, kept[foresee]);
    }
    EXPECT_EQ(first_stored_difference(kept[0], kept[1]), "") << c.what;
    EXPECT_EQ(stored_rows_digest(kept[0]), stored_rows_digest(kept[1])) << c.what;
    if (c.fewer_writes) {
      EXPECT_LT(rewrites[1], rewrites[0]) << c.what;
    }
  }
  reset_bench_program();
}

}  // namespace
}  // namespace orvex::bench

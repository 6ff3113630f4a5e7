// The frame of the structure upgrade: older-format files, the required tables, a file
// that is already current, the version rows and the columns of the tables other than
// the readings table.
#include "upgrade_test_support.h"

#include "db/survey_database.h"
#include "dbmaint/upgrade/decay_widening.h"

#include <cmath>

namespace orvex::dbmaint::testing {
namespace {

TEST_F(UpgradeTest, OlderFormatFileIsReportedAndLeftAsItIs) {
  db().Execute("CREATE TABLE [Survey Header] (ID LONG, CorvelVersion TEXT(32))");
  db().Execute("INSERT INTO [Survey Header] (ID, CorvelVersion) VALUES (1, '3.1')");
  db().Execute("CREATE TABLE [Readings] (ID LONG, Value DOUBLE)");
  const std::string before = dump();
  state().plot_points_need_update = -1;  // left from an earlier call

  EXPECT_EQ(run_upgrade(7), 7);
  EXPECT_EQ(state().is_corvel_database, -1);
  EXPECT_EQ(survey().stage, 10001);
  EXPECT_EQ(state().plot_points_need_update, 0);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(dump(), before);
}

TEST_F(UpgradeTest, SurveyHeaderWithoutVersionColumnIsUpgraded) {
  make_current_tables();
  db().Execute("CREATE TABLE [Survey Header] (ID LONG, Title TEXT(32))");
  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(state().is_corvel_database, 0);
  EXPECT_EQ(survey().stage, 1001);
  EXPECT_TRUE(has_column("Readings Data Table", "DecayEdited"));
}

TEST_F(UpgradeTest, FileWithoutARequiredTableIsRefusedUnchanged) {
  const struct {
    const char* name;
    const char* change;
  } cases[] = {
      {"no window sets", "DROP TABLE [Output Time Windows]"},
      {"no data files", "DROP TABLE [Survey Data Files]"},
      {"no readings", "DROP TABLE [Readings Data Table]"},
      {"tree in other case", "DROP TABLE [Survey Structure]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start_new_file();
    make_current_tables();
    db().Execute("ALTER TABLE [Location Lookup Table] DROP COLUMN MatchType");
    db().Execute(c.change);
    if (std::string(c.name) == "tree in other case")
      db().Execute("CREATE TABLE [survey structure] (ID COUNTER, Name TEXT(255), Owner LONG)");
    const std::string before = dump();
    prompt_->clear();

    EXPECT_EQ(run_upgrade(), -1);
    EXPECT_EQ(prompt_->texts(),
              std::vector<std::string>{"This database does not have the required form"});
    EXPECT_FALSE(db().IsOpen());
    // Nothing of a refused file is changed, not even the tables it has.
    db() = kestrine::dao::Database::Open(file_);
    EXPECT_EQ(dump(), before);
  }
}

// The caller's step once the checks pass (the open's write-back of a working copy left
// behind) sees the file before any step changes it, and a file refused or passed over
// never reaches it.
TEST_F(UpgradeTest, TheCallersStepRunsOnceTheFileIsCheckedAndBeforeItChanges) {
  const struct {
    const char* name;
    const char* change;
    bool reached;
  } cases[] = {
      {"a program file", "", true},
      {"an older format", "CREATE TABLE [Survey Header] (ID LONG, CorvelVersion TEXT(32))", false},
      {"a required table missing", "DROP TABLE [Output Time Windows]", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start_new_file();
    make_current_tables();
    if (*c.change) db().Execute(c.change);
    std::vector<bool> decay_column_then;
    run_upgrade(
        0, [&] { decay_column_then.push_back(has_column("Readings Data Table", "DecayEdited")); });
    EXPECT_EQ(decay_column_then, c.reached ? std::vector<bool>{false} : std::vector<bool>{});
    // A refused file is closed.
    if (!db().IsOpen()) db() = kestrine::dao::Database::Open(file_);
    EXPECT_EQ(has_column("Readings Data Table", "DecayEdited"), c.reached);
  }
}

TEST_F(UpgradeTest, CurrentFileIsLeftAsItIs) {
  make_upgraded_tables();
  db().Execute(
      "INSERT INTO [Readings Data Table] (Owner, SurveyType, RxLine, TxLine, Tx2Line, Rx2Line, "
      "C1electrodeID, C2electrodeID, P1electrodeID, P2electrodeID, UseReading, DecayEdited) "
      "VALUES (2, 1, '100N', '100N', '100N', '100N', 0, 0, 0, 0, -1, 0)");
  const std::string before = dump();
  state().plot_points_need_update = -1;

  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(dump(), before);
  EXPECT_EQ(state().plot_points_need_update, 0);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(UpgradeTest, ProgramFileGetsDecayEditedOnceAsNo) {
  make_current_tables();
  db().Execute("ALTER TABLE [Readings Data Table] ADD COLUMN MapPlotPointZ DOUBLE");
  for (int i = 0; i < 3; ++i)
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, SurveyType, RxLine, TxLine, Tx2Line, "
        "Rx2Line) VALUES (2, 1, 'A', 'A', 'A', 'A')");

  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(state().plot_points_need_update, 0);
  EXPECT_EQ(field("Readings Data Table", "DecayEdited").type, kestrine::dao::JetType::Boolean);
  EXPECT_EQ(value_of("SELECT COUNT(*) FROM [Readings Data Table] WHERE DecayEdited = 0").as_long(),
            3);
  const std::string once = dump();
  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(dump(), once);
}

TEST_F(UpgradeTest, NewProgramFileAsksForPlotPointsThroughMapPlotPointZ) {
  make_current_tables();
  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_TRUE(has_column("Readings Data Table", "MapPlotPointZ"));
  EXPECT_EQ(state().plot_points_need_update, -1);
  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(state().plot_points_need_update, 0);
}

class VersionRowsTest : public UpgradeTest {
 protected:
  // A current file whose one reading holds an old three-block decay of two windows.
  void make_file_with_old_decay(const std::string& version) {
    make_other_tables(version);
    make_readings_table({}, {"MapPlotPointZ DOUBLE", "DecayEdited BIT"});
    db().Execute(
        "INSERT INTO [Readings Data Table] (SamplesPerSecond, NumSamples, ReadingData, "
        "Tx2Line, Rx2Line, C1electrodeID, C2electrodeID, P1electrodeID, P2electrodeID) "
        "VALUES (0, 2, ?, 'A', 'A', 0, 0, 0, 0)",
        {Value(floats_blob(old_decay))});
  }
  size_t stored_decay_size() {
    return value_of("SELECT ReadingData FROM [Readings Data Table]").as_bytes().size();
  }
  const std::vector<float> old_decay{10, 20, 1.5f, 2.5f, 4, 8};
};

TEST_F(VersionRowsTest, VersionBelowCurrentWidensTheDecays) {
  const struct {
    const char* version;
    bool widened;
  } cases[] = {{"1.01", true}, {"", true}, {" 0.9 ", true}, {"1.1", false}, {"1.02", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    start_new_file();
    make_file_with_old_decay(c.version);
    EXPECT_EQ(run_upgrade(), 0);
    EXPECT_EQ(stored_decay_size(), c.widened ? 48u : 24u);
    EXPECT_EQ(value_of("SELECT Version FROM [Database Settings]").as_text(),
              c.widened ? "1.02" : c.version);
  }
}

TEST_F(VersionRowsTest, NullVersionIsLeftAndNothingWidened) {
  make_file_with_old_decay("1.01");
  db().Execute("UPDATE [Database Settings] SET Version = Null");
  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(stored_decay_size(), 24u);
  EXPECT_TRUE(value_of("SELECT Version FROM [Database Settings]").is_null());
}

TEST_F(VersionRowsTest, SettingsTableWithoutVersionBecomesTheDisplaySettings) {
  make_file_with_old_decay("1.01");
  db().Execute("DROP TABLE [Database Display Settings]");
  db().Execute("DROP TABLE [Database Settings]");
  db().Execute("CREATE TABLE [Database Settings] (Name TEXT(255),Setting TEXT(255))");
  db().Execute("INSERT INTO [Database Settings] (Name, Setting) VALUES ('PlotColour', '3')");

  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(value_of("SELECT Setting FROM [Database Display Settings] WHERE Name = 'PlotColour'")
                .as_text(),
            "3");
  EXPECT_EQ(row_count("Database Settings"), 1);
  EXPECT_EQ(value_of("SELECT ID FROM [Database Settings]").as_long(), 1);
  EXPECT_EQ(value_of("SELECT Version FROM [Database Settings]").as_text(), "1.02");
  EXPECT_EQ(stored_decay_size(), 24u);  // not widened on this path
}

TEST_F(VersionRowsTest, MissingDisplaySettingsAreMadeWithTheirVersion) {
  make_file_with_old_decay("1.02");
  db().Execute("DROP TABLE [Database Display Settings]");
  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(row_count("Database Display Settings"), 1);
  EXPECT_EQ(
      value_of("SELECT Setting FROM [Database Display Settings] WHERE Name = 'Version'").as_text(),
      "2.04");
}

TEST_F(VersionRowsTest, EmptyReadingsTableStillGetsTheVersion) {
  make_file_with_old_decay("1.01");
  db().Execute("DELETE FROM [Readings Data Table]");
  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(value_of("SELECT Version FROM [Database Settings]").as_text(), "1.02");
}

TEST(DecayWidening, OldBlocksBecomeSixBlocks) {
  const auto wide = widen_decay_blob(floats_blob({1, 2, 10, 20, 0.5f, 0.75f}), 2);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->size(), 48u);
  EXPECT_EQ(blob_floats(Value(*wide)),
            (std::vector<float>{1, 2, 0.5f, 0.75f, 0, 0, 10, 20, 10, 20, 10, 20}));
  // Bytes after the three blocks are dropped; fewer than three blocks cannot be widened.
  EXPECT_EQ(widen_decay_blob(floats_blob({1, 2, 10, 20, 0.5f, 0.75f, 99}), 2), wide);
  EXPECT_FALSE(widen_decay_blob(floats_blob({1, 2, 10, 20, 0.5f}), 2));
}

TEST_F(VersionRowsTest, WideningKeepsTimeSeriesWideAndShortBlobs) {
  make_file_with_old_decay("1.01");
  const Bytes series = floats_blob({1, 2, 3, 4, 5});
  const Bytes wide = floats_blob({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  const Bytes short_blob = floats_blob({1, 2, 3});
  const struct {
    const char* name;
    Value rate;
    int samples;
    Bytes blob;
  } kept[] = {
      {"time series", Value(100.0f), 5, series},
      {"no windows", Value(0.0f), 0, series},
      {"already six blocks", Value(0.0f), 2, wide},
      {"short", Value(0.0f), 2, short_blob},
  };
  for (const auto& k : kept)
    db().Execute(
        "INSERT INTO [Readings Data Table] (RxLine, SamplesPerSecond, NumSamples, "
        "ReadingData, Tx2Line, Rx2Line) VALUES (?, ?, ?, ?, 'A', 'A')",
        {Value(k.name), k.rate, Value(k.samples), Value(k.blob)});

  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(stored_decay_size(), 48u);
  for (const auto& k : kept)
    EXPECT_EQ(
        value_of("SELECT ReadingData FROM [Readings Data Table] WHERE RxLine = ?", {Value(k.name)})
            .as_bytes(),
        k.blob)
        << k.name;
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"1 stored decays did not hold the values their window "
                                     "count needs and were left as they were."});
}

TEST(JetDateLiteral, EnglishMonthNamesWhateverTheLocale) {
  EXPECT_EQ(jet_date_literal(kestrine::dao::date_serial(2026, 12, 17)), "#17-Dec-2026#");
  EXPECT_EQ(jet_date_literal(kestrine::dao::date_serial(2003, 5, 2, 13, 30)), "#02-May-2003#");
  EXPECT_EQ(kestrine::dao::parse_date_literal("02-May-2003"),
            kestrine::dao::date_serial(2003, 5, 2));
}

TEST_F(UpgradeTest, SurveyTreeGetsLineNumbersAndValidation) {
  make_other_tables();
  make_readings_table({}, {"MapPlotPointZ DOUBLE", "DecayEdited BIT"});
  db().Execute("DROP TABLE [Survey Structure]");
  db().Execute(
      "CREATE TABLE [Survey Structure] (ID COUNTER,Name TEXT(255),Description "
      "TEXT(255),Owner Long,NumChildren Long,NumData Long,UseData BIT,UseRes BIT,UseIP "
      "BIT)");
  const struct {
    const char* name;
    double line_number;
  } nodes[] = {{"Line 100N", 100}, {"LINE 200S", -200}, {"line 12W", -12}, {"Lines", 0},
               {"Line", -99999},   {"Baseline", 0},     {"Root", 0}};
  for (const auto& n : nodes)
    db().Execute("INSERT INTO [Survey Structure] (Name, Owner) VALUES (?, 1)", {Value(n.name)});

  EXPECT_EQ(run_upgrade(), 0);
  for (const auto& n : nodes)
    EXPECT_EQ(value_of("SELECT LineNumber FROM [Survey Structure] WHERE Name = ?", {Value(n.name)})
                  .as_double(),
              n.line_number)
        << n.name;
  const double today = std::floor(kestrine::dao::now_serial());
  EXPECT_EQ(value_of("SELECT COUNT(*) FROM [Survey Structure] WHERE Validated = 0").as_long(), 7);
  EXPECT_EQ(value_of("SELECT MIN(Revised) FROM [Survey Structure]").as_double(), today);
  EXPECT_EQ(field("Survey Structure", "Revised").type, kestrine::dao::JetType::Date);
}

TEST_F(UpgradeTest, OtherTablesGetTheirColumnsAndValues) {
  make_current_tables();
  for (const char* c : {"Instrument", "FileSize", "FileChecksum"})
    db().Execute(std::string("ALTER TABLE [Survey Data Files] DROP COLUMN ") + c);
  db().Execute("INSERT INTO [Survey Data Files] (SurveyFile) VALUES ('a.txt')");
  for (const char* c : {"TimeOffset", "AmplitudeScale", "RejectMisfitIncrease"})
    db().Execute(std::string("ALTER TABLE [Process Control Table] DROP COLUMN ") + c);
  db().Execute("INSERT INTO [Process Control Table] (ID, Line) VALUES (1, 'A')");
  db().Execute("ALTER TABLE [Location Lookup Table] DROP COLUMN MatchType");
  db().Execute("INSERT INTO [Location Lookup Table] (ID, SurveyLine) VALUES (1, 'A')");
  db().Execute("CREATE TABLE [UBC2D Locations Table] (ID LONG, TxLine TEXT(32), RxLine TEXT(32))");
  db().Execute("INSERT INTO [UBC2D Locations Table] (ID, TxLine, RxLine) VALUES (1, 'T1', 'R1')");
  db().Execute("ALTER TABLE [Station Inversions] DROP COLUMN HeliZ");
  db().Execute("INSERT INTO [Station Inversions] (ID, Line, Station) VALUES (1, 'T1', 50)");
  db().Execute("INSERT INTO [Station Inversions] (ID, Line, Station) VALUES (2, 'T2', 50)");
  db().Execute(
      "INSERT INTO [Readings Data Table] (TxLine, PlotPoint, TxLoopElevation, Tx2Line, "
      "Rx2Line) VALUES ('T1', 50, 321.5, 'A', 'A')");

  EXPECT_EQ(run_upgrade(), 0);
  const struct {
    const char* sql;
    Value expected;
  } checks[] = {
      {"SELECT Instrument FROM [Survey Data Files]", Value("Zodude VOR")},
      // A file imported before its signature was kept is not recognised.
      {"SELECT FileSize FROM [Survey Data Files]", Value()},
      {"SELECT FileChecksum FROM [Survey Data Files]", Value()},
      {"SELECT TimeOffset FROM [Process Control Table]", Value(0.0)},
      {"SELECT AmplitudeScale FROM [Process Control Table]", Value(1.0)},
      {"SELECT RejectMisfitIncrease FROM [Process Control Table]", Value(1)},
      {"SELECT MatchType FROM [Location Lookup Table]", Value(0)},
      {"SELECT Tx2Line FROM [UBC2D Locations Table]", Value("T1")},
      {"SELECT Rx2Line FROM [UBC2D Locations Table]", Value("R1")},
      {"SELECT HeliZ FROM [Station Inversions] WHERE ID = 1", Value(321.5)},
      {"SELECT HeliZ FROM [Station Inversions] WHERE ID = 2", Value()},
  };
  for (const auto& c : checks)
    EXPECT_EQ(value_text(value_of(c.sql)), value_text(c.expected)) << c.sql;
  EXPECT_EQ(field("Survey Data Files", "Instrument").size, 64);
  EXPECT_EQ(field("Survey Data Files", "FileSize").type, kestrine::dao::JetType::Double);
  EXPECT_EQ(field("Survey Data Files", "FileChecksum").size, 16);
  EXPECT_EQ(field("Process Control Table", "RejectMisfitIncrease").type,
            kestrine::dao::JetType::Long);
}

TEST_F(UpgradeTest, StepOfAnotherTableFailsWholeWhenOneOfItsColumnsIsThere) {
  const struct {
    const char* table;
    const char* create;
    const char* trigger;
  } cases[] = {
      {"Survey Structure",
       "CREATE TABLE [Survey Structure] (ID COUNTER,Name TEXT(255),Description TEXT(255),Owner "
       "Long,NumChildren Long,NumData Long,UseData BIT,UseRes BIT,UseIP BIT,Revised DATETIME)",
       "Validated"},
      {"UBC2D Locations Table",
       "CREATE TABLE [UBC2D Locations Table] (ID LONG, TxLine TEXT(32), RxLine TEXT(32), Rx2Line "
       "TEXT(32))",
       "Tx2Line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    start_new_file();
    prompt_->clear();
    make_current_tables();
    if (db::has_table(db(), c.table)) db().Execute(std::string("DROP TABLE [") + c.table + "]");
    db().Execute(c.create);

    EXPECT_EQ(run_upgrade(), -1);
    EXPECT_FALSE(has_column(c.table, c.trigger));
    ASSERT_EQ(prompt_->texts().size(), 1u);
    EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while updating the database: ", 0), 0u);
  }
}

}  // namespace
}  // namespace orvex::dbmaint::testing

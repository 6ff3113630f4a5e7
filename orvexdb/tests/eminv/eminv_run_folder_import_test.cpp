// Importing a whole EMLayer run folder into a new survey database: the database beside
// the run folder, the set-up rows, one TEM reading per station and pair under the run's
// line node, one result row per station, the import log, and the ways an import ends.
#include "../support/emlayer_run_folder.h"
#include "eminv_records_test_support.h"

#include "db/readings/reading_data_blob.h"
#include "db/survey_recordsets.h"
#include "dbmaint/survey/survey_open_close.h"
#include "eminv/run_folder/run_folder_import.h"
#include "eminv/run_folder/run_stations.h"
#include "eminv/run_folder/station_inversion_row.h"

#include "dao/layer_state.h"
#include "progress/recording_progress.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::eminv::testing {
namespace {

namespace fs = std::filesystem;
using kestrine::prompt::Answer;

// 05-Mar-2024 14:07:09 as a date value.
constexpr double kRunImportClock = 45356.58829861111;

std::vector<float> blob_singles(const kestrine::dao::Value& value) {
  const kestrine::dao::Bytes bytes = value.as_bytes();
  std::vector<float> v(bytes.size() / sizeof(float));
  if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
  return v;
}

class RunFolderImport : public EmRecordsTest {
 protected:
  void SetUp() override {
    EmRecordsTest::SetUp();
    make_run();
    services.create_database = [this](std::string& p, int32_t& status) {
      created.push_back(p);
      std::error_code ec;
      fs::remove(p, ec);
      reset_survey_database_record();
      survey().database = kestrine::dao::Database::Create(p);
      survey().open = true;
      make_tables();
      // Every recordset open, as the open sequence leaves a new database.
      list_file_tables();
      dbmaint::open_db_tables(survey(), status);
    };
    services.now = [] { return kRunImportClock; };
    services.progress_line = [this](std::string_view t) { progress.emplace_back(t); };
    services.clear_progress = [this] { progress.emplace_back("(cleared)"); };
  }
  // A new run folder, nothing imported and nothing shown yet.
  void fresh_run() {
    fs::remove_all(path("runs"));
    created.clear();
    progress.clear();
    prompt_->clear();
    make_run();
  }
  void make_run() {
    // The import makes its own database; none is open before it.
    reset_survey_database_record();
    run.write();
  }
  void reset_survey_database_record() {
    db::reset_survey_database();
    kestrine::dao::reset_layer_state();
  }
  static std::vector<std::string> one_transmitter_control() {
    return EmlayerRunFolder::one_transmitter_control();
  }
  static std::string folder_file(const std::string& name) { return "runs/L100/Run1/" + name; }
  void run_file(const std::string& name, const std::vector<std::string>& lines) {
    run.file(name, lines);
  }
  std::string control_file() const { return path(folder_file("emlayer.ctl")); }
  bool import(int32_t mode = -1) {
    line.clear();
    description.clear();
    database.clear();
    return import_emlayer_inversion(mode, control_file(), line, description, database, ierr,
                                    services);
  }
  std::vector<std::string> log_lines() {
    std::istringstream in(read_file(folder_file("EMLayer_import.log")));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  bool log_has(const std::string& text) {
    const auto lines = log_lines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  long count(const std::string& sql) {
    auto rs = db().OpenRecordset(sql);
    return rs.Fields(0).value().as_long();
  }
  std::vector<double> row_stations() {
    std::vector<double> stations;
    auto rs = db().OpenRecordset("SELECT Station FROM [Station Inversions] ORDER BY Station");
    for (; !rs.IsEOF(); rs.MoveNext()) stations.push_back(rs.Fields(0).value().as_double());
    return stations;
  }

  EmlayerRunFolder run{path("runs/L100/Run1")};
  RunFolderImportServices services;
  std::vector<std::string> created;
  std::vector<std::string> progress;
  std::string line, description, database;
  int32_t ierr = 0;
};

TEST_F(RunFolderImport, TheRunBecomesANewDatabaseBesideItsFolder) {
  const fs::path before = fs::current_path();
  auto recording = std::make_shared<kestrine::progress::RecordingProgress>();
  auto previous = kestrine::progress::install_progress(recording);
  const bool imported = import();
  kestrine::progress::install_progress(previous);
  ASSERT_TRUE(imported);
  // The bar moves only when the percentage grows: two readings of six a step.
  const std::vector<double> fractions = recording->fractions();
  EXPECT_EQ(fractions, (std::vector<double>{0.0, 0.33, 0.67, 1.0}));
  EXPECT_FALSE(recording->busy());
  EXPECT_EQ(fs::current_path(), before);
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(fs::path(created[0]), fs::path(path("runs/L100/L100_Run1.mdb")));
  EXPECT_EQ(line, "100N");
  EXPECT_EQ(description, "Run1");

  auto control = db().OpenRecordset("SELECT ID, Name, ModelID FROM [Inversion Control]");
  EXPECT_EQ(control.Fields("Name").value().as_text(), "L100_Run1");
  EXPECT_EQ(control.Fields("ModelID").value().as_long(), 1);
  auto model = db().OpenRecordset("SELECT ID, Name FROM [Initial Inversion Models]");
  EXPECT_EQ(model.Fields("ID").value().as_long(), 1);
  EXPECT_EQ(model.Fields("Name").value().as_text(), "Run1");

  auto root = db().OpenRecordset(
      "SELECT ID, UseData, UseRes, UseIP FROM [Survey Structure] WHERE Name = "
      "'EMLayer Inversions' AND Owner = 1");
  ASSERT_FALSE(root.IsEOF());
  EXPECT_TRUE(root.Fields("UseData").value().as_bool());
  const int32_t root_id = root.Fields("ID").value().as_long();
  auto node = db().OpenRecordset(
      "SELECT ID, Name, LineNumber, Description FROM [Survey Structure] WHERE Owner = ?",
      {Value(root_id)});
  ASSERT_FALSE(node.IsEOF());
  EXPECT_EQ(node.Fields("Name").value().as_text(), "LINE 100N");
  EXPECT_EQ(node.Fields("LineNumber").value().as_double(), 100);
  EXPECT_EQ(node.Fields("Description").value().as_text(), "EMLayer Inversion");
  const int32_t line_id = node.Fields("ID").value().as_long();
  node.MoveNext();
  EXPECT_TRUE(node.IsEOF()) << "the reading store made a second line node";

  const std::vector<std::string> log = log_lines();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "EMLayer import started: 05-Mar-2024 14:07:09");
  EXPECT_EQ(log[log.size() - 2], " ");
  EXPECT_EQ(log.back(), "EMLayer import finished: 05-Mar-2024 14:07:09");
  EXPECT_EQ(progress,
            (std::vector<std::string>{"(cleared)", "Importing station 10", "Importing station 20",
                                      "Importing station 30", "All stations imported"}));

  // One reading per station and pair, all under the line node.
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Readings Data Table]"), 6);
  EXPECT_EQ(
      count("SELECT COUNT(*) FROM [Readings Data Table] WHERE Owner = " + std::to_string(line_id)),
      6);
  struct Expected {
    int32_t rx;
    const char* units;
    const char* component;
    int32_t samples;
  };
  for (const Expected& e : {Expected{1, "pT", "Z", 2}, Expected{2, "nV/Am^2", "X", 3}}) {
    SCOPED_TRACE(e.rx);
    auto r = db().OpenRecordset(
        "SELECT * FROM [Readings Data Table] WHERE RxID = ? AND PlotPoint = 20", {Value(e.rx)});
    ASSERT_FALSE(r.IsEOF());
    EXPECT_EQ(r.Fields("SurveyType").value().as_long(), 4);
    EXPECT_EQ(r.Fields("DataType").value().as_long(), 1);
    EXPECT_EQ(r.Fields("Units").value().as_text(), e.units);
    EXPECT_EQ(r.Fields("Component").value().as_text(), e.component);
    EXPECT_EQ(r.Fields("TxXSide").value().as_single(), 200);
    EXPECT_EQ(r.Fields("TxYSide").value().as_single(), 100);
    EXPECT_EQ(r.Fields("NumSamples").value().as_long(), e.samples);
    EXPECT_EQ(r.Fields("TxLine").value().as_text(), "100N");
    db::DecayMatrix decay;
    ASSERT_TRUE(db::decode_decay(r.Fields("ReadingData").value().as_bytes(), e.samples, decay));
    const std::string text = "20." + std::to_string(e.rx) + "2";
    float observed = 0;
    std::from_chars(text.data(), text.data() + text.size(), observed);
    EXPECT_FLOAT_EQ(decay.at(1, 2), 1.5f);
    EXPECT_FLOAT_EQ(decay.at(2, 2), 0.25f);
    for (int v = 3; v <= 6; ++v) EXPECT_FLOAT_EQ(decay.at(v, 2), observed) << v;
  }
  auto file = db().OpenRecordset("SELECT SurveyFile, Instrument FROM [Survey Data Files]");
  EXPECT_EQ(file.Fields("SurveyFile").value().as_text(), "L100");
  EXPECT_EQ(file.Fields("Instrument").value().as_text(), "EMLayer inversion");

  EXPECT_EQ(row_stations(), (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Station Inversions] WHERE ControlID = 1 AND "
                  "InitialModelID = 1 AND Line = '100N' AND NumComponents = 2 AND "
                  "MaxChannels = 3"),
            3);
}

TEST_F(RunFolderImport, StationRowsTakeTheirFolderFilesForThatStationOnly) {
  // Station 20 places its loop by a position file; station 30 by its transmitter file.
  run_file("Station_20/emlayer.pos.Tx1", {"offsets", "11 12 13", "attitude", "14 15"});
  run_file("Station_20/emlayer.pos.Rx2", {"offsets", "21 22 23"});
  run_file("Station_30/emlayer.Tx1", {"a", "b", "c", "p1", "p2", "1", "2", "3", "4", "5", "6", "7",
                                      "16 17", "Offsets", "31 32 33"});
  run_file("Station_10/emlayer.out", {"EMLAYER run",
                                      "Iteration table follows",
                                      " Iter  Misfit   Lambda  Step  Phi  Rough",
                                      "   1   10.5",
                                      "   2   8.0   1   2   3   4",
                                      "   ",
                                      "summary",
                                      "more",
                                      "and more",
                                      "  Elapsed time (s):  12.5 ",
                                      "FINAL MODEL",
                                      "h1",
                                      "h2",
                                      "h3",
                                      "Layer  Res  Thick",
                                      "  1  100.0  20.0",
                                      "  -",
                                      "  2  50.0",
                                      "  -",
                                      "  3  200",
                                      "",
                                      "trailer",
                                      "FINAL FIT",
                                      "a",
                                      "b",
                                      " TxRx pair: 2",
                                      " 1 0.1 5.5 0.2 1",
                                      " 2 0.2 6.5 0.3 0",
                                      " 3 0.3 7.5 0.4 1",
                                      "",
                                      " TxRx pair:  1",
                                      " 1 0.1 1.5 9 2",
                                      " 2 0.2 2.5 8 1"});
  ASSERT_TRUE(import());
  struct ExpectedStationRow {
    double station;
    std::vector<float> tx, rx;
    int32_t iterations;
    float misfit, time;
    std::size_t layer_values;
  };
  const std::vector<float> run_rx = {7, 8, 9, 7, 8, 9};
  const ExpectedStationRow rows[] = {
      {10, {1, 2, 3, 4, 5, 0, 0, 0}, run_rx, 2, 8.0f, 12.5f, 24},
      {20, {11, 12, 13, 14, 15, 0, 0, 0}, {7, 8, 9, 21, 22, 23}, 0, 0, 0, 16},
      {30, {31, 32, 33, 16, 17, 0, 0, 0}, run_rx, 0, 0, 0, 16},
  };
  for (const ExpectedStationRow& want : rows) {
    SCOPED_TRACE(want.station);
    auto r = db().OpenRecordset("SELECT * FROM [Station Inversions] WHERE Station = ?",
                                {Value(want.station)});
    ASSERT_FALSE(r.IsEOF());
    EXPECT_EQ(blob_singles(r.Fields("TxStationConfig").value()), want.tx);
    EXPECT_EQ(blob_singles(r.Fields("RxStationConfig").value()), want.rx);
    EXPECT_EQ(r.Fields("NumIterations").value().as_long(), want.iterations);
    EXPECT_FLOAT_EQ(r.Fields("Misfit").value().as_single(), want.misfit);
    EXPECT_FLOAT_EQ(r.Fields("TotalTime").value().as_single(), want.time);
    EXPECT_EQ(blob_singles(r.Fields("LayerDefs").value()).size(), want.layer_values);
    EXPECT_EQ(blob_singles(r.Fields("Channels").value()).size(), 2u * 3 * 8);
    const auto counts = r.Fields("NumChannels").value().as_bytes();
    ASSERT_EQ(counts.size(), 8u);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[4], 3);
  }
  // Without an output file the row holds the start model.
  auto start = db().OpenRecordset("SELECT LayerDefs FROM [Initial Inversion Models]");
  auto row = db().OpenRecordset("SELECT LayerDefs FROM [Station Inversions] WHERE Station = 20");
  EXPECT_EQ(blob_singles(row.Fields(0).value()), blob_singles(start.Fields(0).value()));
  // The readings carry the station's placement.
  auto reading = db().OpenRecordset(
      "SELECT TxStationOffsetX, TxLoopPitch, RxOffsetX, TxLoopElevation FROM "
      "[Readings Data Table] WHERE PlotPoint = 20 AND RxID = 2");
  EXPECT_EQ(reading.Fields(0).value().as_single(), 11);
  EXPECT_EQ(reading.Fields(1).value().as_single(), 14);
  EXPECT_EQ(reading.Fields(2).value().as_single(), 21);
  EXPECT_EQ(reading.Fields(3).value().as_single(), 31);
}

TEST_F(RunFolderImport, AStationFileThatIsMissingOrShortTouchesOnlyItsStation) {
  struct Case {
    const char* name;
    const char* file;
    std::vector<std::string> lines;  // empty: the file is removed
    const char* logged;
    long readings;
    std::vector<double> rows;
  };
  const Case cases[] = {
      {"receiver 1's observations missing",
       "Station_20/emlayer_1.obs",
       {},
       "The obs file does not exist for Tx/Rx pair 1for station 20",
       4,
       {10, 30}},
      {"receiver 2's observations missing",
       "Station_20/emlayer_2.obs",
       {},
       "The obs file does not exist for Tx/Rx pair 2for station 20",
       5,
       {10, 30}},
      {"receiver 1's observations short",
       "Station_20/emlayer_1.obs",
       {"a", "b", "c", "1 1 1 1"},
       "The obs file is incomplete for Tx/Rx pair 1 for station 20",
       4,
       {10, 30}},
      {"a short position file",
       "Station_20/emlayer.pos.Tx1",
       {"offsets", "11 12 13"},
       "The station file emlayer.pos.Tx1 is incomplete for station 20",
       6,
       {10, 20, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_run();
    if (c.lines.empty())
      fs::remove(path(folder_file(c.file)));
    else
      run_file(c.file, c.lines);
    ASSERT_TRUE(import());
    EXPECT_TRUE(log_has(c.logged));
    EXPECT_NE(std::find(progress.begin(), progress.end(), c.logged), progress.end());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Readings Data Table]"), c.readings);
    EXPECT_EQ(row_stations(), c.rows);
  }
  // The short position file left the run's offsets for that station.
  auto r =
      db().OpenRecordset("SELECT TxStationConfig FROM [Station Inversions] WHERE Station = 20");
  EXPECT_EQ(blob_singles(r.Fields(0).value()), (std::vector<float>{1, 2, 3, 4, 5, 0, 0, 0}));
}

TEST_F(RunFolderImport, StationsAreTheNonBlankLinesAndAStationLabelMustNameAFolder) {
  run_file("stations.lst", {"header", "", "10 5000 7000 30 400", "   ", "../20 1 2 3 4", ""});
  ASSERT_TRUE(import());
  EXPECT_EQ(row_stations(), (std::vector<double>{10}));
  EXPECT_TRUE(log_has("The station label is not valid as a folder name: ../20"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Readings Data Table]"), 2);
}

TEST_F(RunFolderImport, AnImportThatEndsEarlySaysWhyAndKeepsWhatItStored) {
  struct Case {
    const char* name;
    const char* file;
    std::vector<std::string> lines;  // empty: the file is removed
    std::string logged;              // the log line, "" for none
    std::string shown;               // what an interactive import shows
    bool database_made;
    long transmitters;
  };
  const std::string stage_9 =
      "An error occurred at stage 9 while importing the EMLayer "
      "inversion data: ";
  const Case cases[] = {
      {"no stations",
       "stations.lst",
       {"header", "", "  "},
       "There are no stations listed in the stations file",
       "There are no stations listed in the stations file",
       true,
       1},
      {"a receiver without channels",
       "emlayer.Rx2",
       {"domain", "1", "type", "1", "orientation", "1", "area", "1", "offsets", "0 0 0", "floor",
        "0.1", "channels", "0", "t w u"},
       "The number of receiver channels is not valid for receiver 2",
       "The number of receiver channels is not valid for receiver 2",
       true,
       1},
      {"no receiver file",
       "emlayer.Rx2",
       {},
       stage_9,
       "An error occurred while importing the "
       "EMLayer inversion data: ",
       true,
       1},
      {"a pair naming a transmitter the run lacks",
       "emlayer.ctl",
       {"L100", "Number of iterations", "10", "Smoothness constraint", "0.5", "Number of Tx", "1",
        "Number of Rx", "2", "Number of Tx/Rx Pairs", "1", "Tx Rx", "2 1"},
       "The number of transmitter/receivers is not valid",
       "The number of transmitter/receivers is not valid",
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t mode : {-1, 0}) {
      fresh_run();
      // A run with two transmitters first, so that the records hold a second one.
      run_file("emlayer.ctl", {"L100", "Number of iterations", "10", "Smoothness constraint", "0.5",
                               "Number of Tx", "2", "Number of Rx", "2", "Number of Tx/Rx Pairs",
                               "2", "Tx Rx", "1 1", "2 2"});
      fs::copy_file(path(folder_file("emlayer.Tx1")), path(folder_file("emlayer.Tx2")));
      ASSERT_TRUE(import());
      const long earlier_readings = count("SELECT COUNT(*) FROM [Readings Data Table]");
      created.clear();
      run_file("emlayer.ctl", one_transmitter_control());
      if (c.lines.empty())
        fs::remove(path(folder_file(c.file)));
      else
        run_file(c.file, c.lines);
      // The earlier database is replaced once the import reaches it.
      if (mode == 0 && c.database_made) prompt_->queue_answer(Answer::Yes);
      EXPECT_FALSE(import(mode));
      const std::vector<std::string> log = log_lines();
      ASSERT_GE(log.size(), 3u);
      EXPECT_EQ(log[log.size() - 2], " ");
      EXPECT_EQ(log.back().rfind("EMLayer import finished: ", 0), 0u);
      if (!c.logged.empty()) {
        EXPECT_EQ(log[log.size() - 3].substr(0, c.logged.size()), c.logged);
      }
      EXPECT_EQ(created.size(), c.database_made ? 1u : 0u);
      const std::vector<std::string> shown = prompt_->texts();
      if (mode == 0 && !c.shown.empty()) {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().substr(0, c.shown.size()), c.shown);
      }
      if (mode == -1) {
        EXPECT_TRUE(shown.empty());
      }
      if (!c.database_made) {
        // Nothing of this run reached the database the earlier run left open.
        EXPECT_EQ(count("SELECT COUNT(*) FROM [Readings Data Table]"), earlier_readings);
        continue;
      }
      EXPECT_EQ(count("SELECT COUNT(*) FROM [Inversion Control]"), 1);
      EXPECT_EQ(count("SELECT COUNT(*) FROM [Initial Inversion Models]"), 1);
      EXPECT_EQ(count("SELECT COUNT(*) FROM [EM Transmitters]"), c.transmitters);
      EXPECT_EQ(count("SELECT COUNT(*) FROM [Readings Data Table]"), 0);
    }
  }
}

TEST_F(RunFolderImport, MissingInputsEndBeforeAnyDatabaseOrLog) {
  struct Case {
    const char* name;
    const char* removed;
    int32_t mode;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"no control file, batch", "emlayer.ctl", -1, {}},
      {"no control file, interactive", "emlayer.ctl", 0, {"The control file does not exist"}},
      {"no station list, batch", "stations.lst", -1, {}},
      {"no station list, interactive", "stations.lst", 0, {"The station list file does not exist"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_run();
    fs::remove(path(folder_file(c.removed)));
    const fs::path before = fs::current_path();
    EXPECT_FALSE(import(c.mode));
    EXPECT_EQ(prompt_->texts(), c.shown);
    EXPECT_TRUE(created.empty());
    EXPECT_FALSE(fs::exists(path(folder_file("EMLayer_import.log"))));
    EXPECT_EQ(fs::current_path(), before);
  }
}

TEST_F(RunFolderImport, AnExistingDatabaseIsReplacedInteractivelyOnlyAfterYes) {
  const std::string existing = path("runs/L100/L100_Run1.mdb");
  struct Case {
    int32_t mode;
    std::optional<Answer> answer;
    bool replaced;
  };
  for (const Case& c :
       {Case{0, Answer::No, false}, Case{0, Answer::Yes, true}, Case{-1, std::nullopt, true}}) {
    SCOPED_TRACE(c.mode);
    fresh_run();
    write_file("runs/L100/L100_Run1.mdb", "earlier edits");
    if (c.answer) prompt_->queue_answer(*c.answer);
    EXPECT_EQ(import(c.mode), c.replaced);
    EXPECT_EQ(created.size(), c.replaced ? 1u : 0u);
    if (!c.replaced) {
      EXPECT_EQ(read_file("runs/L100/L100_Run1.mdb"), "earlier edits");
    }
    EXPECT_EQ(prompt_->texts().size(), c.answer ? 1u : 0u);
  }
}

TEST_F(RunFolderImport, ALabelOrDescriptionThatLeavesTheRunFolderIsRefused) {
  struct Case {
    const char* line;
    const char* description;
    const char* message;
  };
  const Case cases[] = {
      {"../L100", "", "The line label is not valid: ../L100"},
      {"a\\b", "", "The line label is not valid: a\\b"},
      {"L100", "..", "The run description is not valid: .."},
      {"L100", "x/y", "The run description is not valid: x/y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fresh_run();
    std::string l = c.line, d = c.description, file;
    EXPECT_FALSE(import_emlayer_inversion(0, control_file(), l, d, file, ierr, services));
    EXPECT_EQ(prompt_->texts(), (std::vector<std::string>{c.message}));
    EXPECT_TRUE(created.empty());
  }
}

// The survey's line columns hold 32 characters: a run whose line is longer is refused
// before anything is made, and one that fits is found by its whole line.
TEST_F(RunFolderImport, ALineLongerThanTheSurveysLinesIsRefusedBeforeAnythingIsMade) {
  struct Case {
    std::string label;
    bool fits;
  };
  const Case cases[] = {{"L12" + std::string(29, 'A'), true},
                        {"L12" + std::string(30, 'A'), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fresh_run();
    const std::string tree_line = c.label.substr(1) + "N";
    std::string l = c.label, d, file;
    // Interactive where refused, so that the message is shown.
    const bool imported =
        import_emlayer_inversion(c.fits ? -1 : 0, control_file(), l, d, file, ierr, services);
    if (!c.fits) {
      EXPECT_FALSE(imported);
      EXPECT_EQ(prompt_->texts(),
                (std::vector<std::string>{"The line label is too long: " + c.label + " (its line " +
                                          tree_line + " has more than 32 characters)"}));
      EXPECT_TRUE(created.empty());
      continue;
    }
    EXPECT_TRUE(imported) << ::testing::PrintToString(prompt_->texts());
    auto rows = db().OpenRecordset("SELECT COUNT(*) FROM [Station Inversions] WHERE Line = ?",
                                   {kestrine::dao::Value(tree_line)});
    EXPECT_EQ(rows.Fields(0).value().as_long(), 3);
  }
  // The one writer of a row refuses a longer line itself, with the line named.
  StationInversionRow row;
  row.Line = std::string(33, 'B');
  try {
    add_station_inversion_row(survey().station_inversions.rs, row);
    ADD_FAILURE() << "a line of 33 characters was stored";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "The line " + row.Line + " is longer than the 32 characters a line may have");
  }
}

TEST(RunTreeLine, TheLabelFromItsFirstDigitWithNorthAppended) {
  struct Case {
    const char* run;
    const char* label;
    double number;
  };
  for (const Case& c :
       {Case{"L1200", "1200N", 1200}, Case{"100", "100N", 100}, Case{"Line-12.5", "12.5N", 12.5}}) {
    const RunTreeLine line = run_tree_line(c.run);
    EXPECT_EQ(line.label, c.label);
    EXPECT_EQ(line.number, c.number);
  }
  EXPECT_THROW(run_tree_line("LX"), RunFileError);
}

}  // namespace
}  // namespace orvex::eminv::testing

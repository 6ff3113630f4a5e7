// Merging another survey database into the open one on real survey files: the entry
// checks, the log and audit of a coherent merge, the transform test and its questions,
// stations, window sets, the tree and the readings, a failure that leaves the open
// database as it was, and a database of the older layout.
#include "../support/scripted_file_dialogs.h"
#include "../support/open_survey_test_support.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/row_copy/reading_copy_state.h"
#include "geometry/geometry_state.h"
#include "mainwin/merge/database_merge.h"
#include "mainwin/merge/open_stations.h"
#include "processing/window_sets/time_window_set.h"
#include "util/util_state.h"

#include "dao/dao.h"
#include "desktop/desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::mainwin {
namespace {

namespace dao = kestrine::dao;
using dao::Value;
using kestrine::prompt::Answer;

const char* const kNotCoherent =
    "The local to map transform in the database to be imported is not consistent with the "
    "existing database.\nDo you want to use the electrode locations to define a station lookup "
    "table in the merged database?";
const char* const kShiftQuestion =
    "There is a shift between the local coordinates and the database to be imported.\nSelect "
    "Yes to apply this shift to the local coordinates being imported.\nSelect No if you want to "
    "use the electrode locations to define a station lookup table in the merged database,";

Value window_blob(const std::vector<float>& values) {
  return Value(processing::encode_window_values(values));
}

class DatabaseMergeTest : public db::testing::OpenSurveyDbTest {
 protected:
  void SetUp() override {
    OpenSurveyDbTest::SetUp();
    util::util_state().user_name = "tester";
    incoming_path_ = path("north.mdb");
    db::SurveyDatabase made;
    made.database = dao::Database::Create(incoming_path_);
    made.open = true;
    int32_t status = 0;
    db::create_db_tables(2, made, status);
    ASSERT_EQ(status, 0);
    made.database.Close();
    incoming_ = dao::Database::Open(incoming_path_);
  }
  void TearDown() override {
    if (incoming_.IsOpen()) incoming_.Close();
    OpenSurveyDbTest::TearDown();
  }
  // A new open survey in place of the last.
  void new_open_survey() {
    dbmaint::close_db_tables();
    start_new_file();
    make_tables();
    open_survey_recordsets();
  }

  // The incoming file as the user leaves it before choosing it.
  void close_incoming() {
    if (incoming_.IsOpen()) incoming_.Close();
  }
  int32_t incoming_node(const std::string& name, int32_t owner) {
    incoming_.Execute(
        "INSERT INTO [Survey Structure] (Name, Description, LineNumber, Owner, NumChildren, "
        "NumData, UseData, UseRes, UseIP, Validated) VALUES (?, 'from north', 100, ?, 5, 5, "
        "-1, 0, -1, 3)",
        {Value(name), Value(owner)});
    auto rs = incoming_.OpenRecordset("SELECT MAX(ID) FROM [Survey Structure]");
    return rs.Fields(0).value().as_long();
  }
  int32_t incoming_file(const std::string& name) {
    incoming_.Execute("INSERT INTO [Survey Data Files] (SurveyFile, Instrument) VALUES (?, 'IPR')",
                      {Value(name)});
    auto rs = incoming_.OpenRecordset("SELECT MAX(ID) FROM [Survey Data Files]");
    return rs.Fields(0).value().as_long();
  }
  void incoming_reading(int32_t owner, int32_t file, double mx, double c1x = 100,
                        int32_t window_set = -1) {
    incoming_.Execute(
        "INSERT INTO [Readings Data Table] (Owner, SurveyFileID, Mx, SurveyType, DataType, "
        "TxLine, RxLine, C1, C2, P1, P2, C1X, C1Y, C2X, C2Y, P1X, P1Y, P2X, P2Y, MapC1X, "
        "MapC1Y, C1Z, UseReading, NumSamples, TimeWindows) VALUES (?, ?, ?, 2, 1, '0N', '0N', "
        "?, 110, 120, 130, ?, 0, 110, 0, 120, 0, 130, 0, ?, 0, 0, -1, ?, ?)",
        {Value(owner), Value(file), Value(mx), Value(c1x), Value(c1x), Value(c1x),
         Value(window_set > 0 ? 2 : 0), Value(window_set)});
  }
  void window_set(dao::Database& d, int32_t id, const std::string& name, float delay,
                  const std::vector<float>& centres, const std::vector<float>& widths) {
    d.Execute(
        "INSERT INTO [Output Time Windows] (ID, Name, MxStart, MxEnd, FirstDelay, NumWindows, "
        "Windows, Widths) VALUES (?, ?, 1, 2, ?, ?, ?, ?)",
        {Value(id), Value(name), Value(delay), Value(static_cast<int32_t>(centres.size())),
         window_blob(centres), window_blob(widths)});
  }
  void incoming_lookup(int32_t id, int32_t match, const std::string& line, double station) {
    incoming_.Execute(
        "INSERT INTO [Location Lookup Table] (ID, MatchType, SurveyLine, Station, LocalX, LocalY, "
        "MapX, MapY, Elevation) VALUES (?, ?, ?, ?, ?, 0, ?, 0, 5)",
        {Value(id), Value(match), Value(line), Value(station), Value(station), Value(station)});
  }
  void incoming_transform(const std::string& assignments) {
    incoming_.Execute("UPDATE [Transform Table] SET " + assignments);
  }
  // A Root > "Dipole-Dipole Data" > "Line 100" tree with two readings of one file.
  void line_100_with_readings(const std::string& line_name = "Line 100") {
    const int32_t root = incoming_node("Root", 0);
    const int32_t dd = incoming_node("Dipole-Dipole Data", root);
    const int32_t line = incoming_node(line_name, dd);
    const int32_t file = incoming_file("north.txt");
    incoming_reading(line, file, 11);
    incoming_reading(line, file, 12);
  }
  int32_t open_node(const std::string& name, int32_t owner) {
    auto rs = db().OpenRecordset("SELECT ID FROM [Survey Structure] WHERE Name = ? AND Owner = ?",
                                 {Value(name), Value(owner)});
    return rs.IsEOF() ? 0 : rs.Fields(0).value().as_long();
  }
  int32_t dd_node() { return open_node("Dipole-Dipole Data", open_node("Root", 0)); }

  void merge_file() {
    close_incoming();
    import_database(incoming_path_);
  }
  std::vector<std::string> log_lines() {
    std::vector<std::string> lines;
    const std::string text = read_file("north_import.log");
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
  }
  // The log's stage lines, each checked against the stage-line form and cut to its text.
  std::vector<std::string> stages() {
    std::vector<std::string> names;
    const std::vector<std::string> lines = log_lines();
    const std::regex form("^(.*[^0-9.])[0-9]+\\.[0-9][0-9] s$");
    for (size_t i = 1; i < lines.size(); ++i) {
      std::smatch m;
      if (std::regex_match(lines[i], m, form))
        names.push_back(m[1]);
      else
        names.push_back("not a stage line: " + lines[i]);
    }
    return names;
  }
  std::string last_message() {
    return prompt_->shown().empty() ? std::string() : prompt_->shown().back().text;
  }
  double number(const std::string& sql, const std::vector<Value>& params = {}) {
    auto rs = db().OpenRecordset(sql, params);
    return rs.IsEOF() || rs.Fields(0).value().is_null() ? -99999 : rs.Fields(0).value().as_double();
  }

  std::string incoming_path_;
  dao::Database incoming_;
};

TEST_F(DatabaseMergeTest, EntryChecksEndTheCommandWithoutChangingAnything) {
  auto dialogs = std::make_shared<util::testing::ScriptedDialogs>();
  auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  dialogs->answer(std::nullopt);
  menu_import_database();
  ASSERT_EQ(dialogs->requests.size(), 1u);
  EXPECT_EQ(dialogs->requests[0].title, "Orvexdb databases");
  EXPECT_TRUE(prompt_->shown().empty());
  kestrine::desktop::install_file_dialogs(previous);

  import_database(path("gone.mdb"));
  EXPECT_EQ(last_message(), "The database " + path("gone.mdb") + " does not exist");

  // A file without the survey tables is refused, and stays as it was.
  const std::string other = path("other.mdb");
  dao::Database d = dao::Database::Create(other);
  d.Execute("CREATE TABLE [Things] (ID LONG)");
  d.Close();
  const std::string before = read_file("other.mdb");
  import_database(other);
  EXPECT_EQ(last_message(), "This database does not have the required form");
  EXPECT_TRUE(read_file("other.mdb") == before);
  for (const char* log : {"gone_import.log", "other_import.log", "survey1_import.log"})
    EXPECT_FALSE(std::filesystem::exists(path(log))) << log;
  EXPECT_EQ(row_count("Readings Data Table"), 0);
}

// The open survey by any of its names is refused: a merge of it into itself would store
// every reading a second time.
TEST_F(DatabaseMergeTest, TheOpenSurveyByAnyNameIsNotImportedIntoItself) {
  const int32_t line = add_node("Line 100");
  add_reading(line, 11);
  add_reading(line, 12);
  const std::filesystem::path survey_file = file_;
  std::filesystem::create_directories(path("sub"));
  std::filesystem::create_symlink(survey_file, path("link.mdb"));
  std::filesystem::create_hard_link(survey_file, path("second.mdb"));
  for (const std::string& name : {file_, path("link.mdb"), path("second.mdb"),
                                  path("sub/../") + survey_file.filename().string()}) {
    SCOPED_TRACE(name);
    prompt_->clear();
    import_database(name);
    EXPECT_EQ(last_message(), "The database " + name +
                                  " is the open survey database: it cannot be imported into "
                                  "itself. Choose another file.");
    EXPECT_EQ(row_count("Readings Data Table"), 2);
  }
  EXPECT_FALSE(std::filesystem::exists(path(survey_file.stem().string() + "_import.log")));
}

TEST_F(DatabaseMergeTest, ACoherentMergeLogsEveryStageAuditsAndLeavesTheIncomingFileAlone) {
  line_100_with_readings();
  incoming_lookup(1, 0, "0N", 100);
  window_set(incoming_, 1, "north set", 20, {25, 40}, {10, 20});
  close_incoming();
  const std::string before = read_file("north.mdb");
  merge_file();
  EXPECT_EQ(last_message(), "The data has been imported");
  const std::vector<std::string> lines = log_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Import existing database " + incoming_path_);
  EXPECT_EQ(stages(), (std::vector<std::string>{
                          "Import existing database ", "check that the transforms are coherent ",
                          "copy locations from the lookup table ", "copy the station locations ",
                          "copy the time windows ", "imort the data readings 2 ",
                          "reopen the current node ", "update the current database "}));
  auto audit = db().OpenRecordset("SELECT TableName, Action, EditedBy FROM [Audit Table]");
  ASSERT_FALSE(audit.IsEOF());
  EXPECT_EQ(audit.Fields(0).value().as_text(), "Database");
  EXPECT_EQ(audit.Fields(1).value().as_text(), "Database imported: " + incoming_path_);
  EXPECT_EQ(audit.Fields(2).value().as_text(), "tester");
  EXPECT_TRUE(read_file("north.mdb") == before) << "the merge only reads the incoming file";
}

TEST_F(DatabaseMergeTest, TheTreeIsMatchedByNamesAndASecondMergeAppendsOnlyReadings) {
  struct Case {
    std::string incoming_line, open_line;
  };
  for (const Case& c : std::vector<Case>{{"Line 100", ""}, {"line 100", "Line 100"}}) {
    SCOPED_TRACE(c.incoming_line);
    new_open_survey();
    if (!c.open_line.empty()) add_node(c.open_line, dd_node());
    incoming_.Execute("DELETE FROM [Readings Data Table]");
    incoming_.Execute("DELETE FROM [Survey Structure]");
    incoming_.Execute("DELETE FROM [Survey Data Files]");
    line_100_with_readings(c.incoming_line);
    const int32_t unowned_file = incoming_file("loose.txt");
    incoming_reading(0, unowned_file, 99);  // no node: removed at the end
    incoming_.Close();
    const long nodes_before = row_count("Survey Structure");
    import_database(incoming_path_);
    const int32_t line = open_node("Line 100", dd_node());
    ASSERT_GT(line, 0);
    EXPECT_EQ(row_count("Survey Structure"), nodes_before + (c.open_line.empty() ? 1 : 0));
    if (c.open_line.empty()) {
      auto rs = db().OpenRecordset(
          "SELECT NumChildren, UseData, UseRes, UseIP, Validated, Description, Name FROM "
          "[Survey Structure] WHERE ID = ?",
          {Value(line)});
      EXPECT_EQ(rs.Fields(0).value().as_long(), 0);
      EXPECT_TRUE(rs.Fields(1).value().as_bool());
      EXPECT_FALSE(rs.Fields(2).value().as_bool());
      EXPECT_TRUE(rs.Fields(3).value().as_bool());
      EXPECT_EQ(rs.Fields(4).value().as_long(), 3);
      EXPECT_EQ(rs.Fields(5).value().as_text(), "from north");
    }
    auto first = stored_rows(line);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].second, 11);
    EXPECT_EQ(first[1].second, 12);
    EXPECT_EQ(number("SELECT COUNT(*) FROM [Readings Data Table] WHERE Owner = 0"), 0);
    const long files = row_count("Survey Data Files");

    import_database(incoming_path_);
    EXPECT_EQ(row_count("Survey Structure"), nodes_before + (c.open_line.empty() ? 1 : 0));
    EXPECT_EQ(row_count("Survey Data Files"), files);
    auto twice = stored_rows(line);
    ASSERT_EQ(twice.size(), 4u);
    EXPECT_GT(twice[2].first, first[1].first) << "new ReadingIDs";
    EXPECT_EQ(number("SELECT COUNT(*) FROM [Survey Data Files] WHERE SurveyFile = 'north.txt'"), 1);
    incoming_ = dao::Database::Open(incoming_path_);
  }
}

TEST_F(DatabaseMergeTest, TheTransformTestAsksOnlyWhenTheTransformsDisagree) {
  struct Case {
    const char* rotation;
    int32_t lookup_match;  // -1: no lookup row
    bool asked;
  };
  const std::vector<Case> cases{
      {"0.1", 1, false}, {"0.11", 1, true}, {"0.11", 0, false}, {"0.11", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rotation) + " " + std::to_string(c.lookup_match));
    if (!incoming_.IsOpen()) incoming_ = dao::Database::Open(incoming_path_);
    incoming_.Execute("DELETE FROM [Location Lookup Table]");
    incoming_transform(std::string("MapRotation = ") + c.rotation);
    if (c.lookup_match >= 0) incoming_lookup(1, c.lookup_match, "0N", 100);
    line_100_with_readings();
    prompt_->clear();
    if (c.asked) prompt_->queue_answer(Answer::No);
    const long readings = row_count("Readings Data Table");
    const long stations = row_count("Stations Table");
    close_incoming();
    const std::string before = read_file("north.mdb");
    import_database(incoming_path_);
    if (c.asked) {
      ASSERT_GE(prompt_->shown().size(), 2u);
      EXPECT_EQ(prompt_->shown()[0].text, kNotCoherent);
      EXPECT_EQ(last_message(), "The database import has been cancelled");
      EXPECT_EQ(log_lines().size(), 2u);
      EXPECT_EQ(row_count("Readings Data Table"), readings);
      EXPECT_EQ(row_count("Stations Table"), stations);
    } else {
      EXPECT_EQ(last_message(), "The data has been imported");
      EXPECT_GT(row_count("Readings Data Table"), readings);
    }
    EXPECT_TRUE(read_file("north.mdb") == before);
  }
}

TEST_F(DatabaseMergeTest, AShiftIntoAnEmptySurveyTakesTheIncomingTransform) {
  incoming_transform("MapXorigin = -0.2, MapYorigin = 7");
  line_100_with_readings();
  merge_file();
  EXPECT_EQ(last_message(), "The data has been imported");
  EXPECT_EQ(prompt_->shown().size(), 1u) << "no question";
  auto rs =
      db().OpenRecordset("SELECT TransformName, MapXorigin, MapYorigin FROM [Transform Table]");
  EXPECT_EQ(rs.Fields(0).value().as_text(), "Current");
  EXPECT_DOUBLE_EQ(rs.Fields(1).value().as_double(), -0.2);
  EXPECT_DOUBLE_EQ(rs.Fields(2).value().as_double(), 7);
}

TEST_F(DatabaseMergeTest, AShiftIntoASurveyWithReadingsFollowsTheAnswer) {
  struct Case {
    Answer answer;
    bool merged;
    double c1x;  // of the merged reading
    bool stations_from_readings;
  };
  const std::vector<Case> cases{{Answer::Yes, true, 150, false},
                                {Answer::No, true, 100, true},
                                {Answer::Cancel, false, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    new_open_survey();
    geometry::reset_point_transform(geometry::geometry_state().survey_transform);
    geometry::geometry_state().survey_transform.rotation = 0;
    add_reading(add_node("Old line", dd_node()), 1);
    if (!incoming_.IsOpen()) incoming_ = dao::Database::Open(incoming_path_);
    incoming_.Execute("DELETE FROM [Readings Data Table]");
    incoming_.Execute("DELETE FROM [Survey Structure]");
    incoming_transform("MapXorigin = 50, MapYorigin = 0, MapRotation = 0");
    line_100_with_readings();
    prompt_->clear();
    prompt_->queue_answer(c.answer);
    merge_file();
    EXPECT_EQ(prompt_->shown()[0].text, kShiftQuestion);
    const int32_t line = open_node("Line 100", dd_node());
    if (!c.merged) {
      EXPECT_EQ(last_message(), "The database import has been cancelled");
      EXPECT_EQ(line, 0);
      EXPECT_EQ(row_count("Readings Data Table"), 1);
      continue;
    }
    EXPECT_EQ(last_message(), "The data has been imported");
    EXPECT_DOUBLE_EQ(
        number("SELECT MIN(C1X) FROM [Readings Data Table] WHERE Owner = ?", {Value(line)}), c.c1x);
    const std::vector<std::string> names = stages();
    const bool reset =
        std::find(names.begin(), names.end(), "reset the location transform ") != names.end();
    EXPECT_EQ(reset, c.stations_from_readings);
    if (c.stations_from_readings) {
      EXPECT_DOUBLE_EQ(number("SELECT MapXorigin FROM [Transform Table]"), 0);
      EXPECT_GT(number("SELECT COUNT(*) FROM [Stations Table] WHERE SurveyLine = '0N'"), 0);
    }
  }
}

TEST_F(DatabaseMergeTest, StationsAreAddedOnlyWhereTheLineHasNoneWithin1) {
  db().Execute(
      "INSERT INTO [Stations Table] (ID, SurveyLine, Station, LocalX, LocalY, MapX, MapY) "
      "VALUES (7, '100N', 100, 100, 100, 100, 100)");
  struct Case {
    bool open_lookup;  // a row of the open database's lookup, else of the incoming one
    int32_t match_type;
    const char* line;
    double station;
    bool added;
  };
  // In the order the rows become stations: the open lookup's interpolations first.
  const std::vector<Case> cases{
      {true, 2, "300N", 5, true},      {true, 2, "100N", 100.5, false},
      {true, 3, "400N", 5, false},     {false, 0, "100N", 100.4, false},
      {false, 2, "100n", 99.2, false}, {false, 0, "100N", 101, true},
      {false, 3, "200N", 100, true},
  };
  int32_t id = 1;
  for (const Case& c : cases) {
    if (c.open_lookup)
      db().Execute(
          "INSERT INTO [Location Lookup Table] (ID, MatchType, SurveyLine, Station, LocalX, "
          "LocalY, MapX, MapY, Elevation) VALUES (?, ?, ?, ?, 1, 2, 3, 4, 5)",
          {Value(id++), Value(c.match_type), Value(c.line), Value(c.station)});
    else
      incoming_lookup(id++, c.match_type, c.line, c.station);
  }
  merge_file();
  int32_t expected_id = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " " + std::to_string(c.station));
    const double found =
        number("SELECT ID FROM [Stations Table] WHERE SurveyLine = ? AND Station = ? AND ID <> 7",
               {Value(c.line), Value(c.station)});
    if (c.added)
      EXPECT_EQ(found, expected_id++);
    else
      EXPECT_EQ(found, -99999);
  }
  EXPECT_EQ(row_count("Stations Table"), 4);
  EXPECT_EQ(number("SELECT Elevation FROM [Stations Table] WHERE SurveyLine = '300N'"), 5);
}

// The stations the merge adds are found by the incoming rows after them, as the stored
// ones are: a line by its trimmed text without regard to case, one added at a blank-led
// label only by that label, stations exactly 1 apart both kept, and the same number on
// another line a station of its own.
TEST_F(DatabaseMergeTest, StationsTheMergeAddsAreFoundByTheRowsAfterThem) {
  // In the order the merge reads them (by line, then station).
  const std::vector<std::pair<const char*, double>> incoming{
      {" 500N ", 10.9}, {"500N", 10},  {"500n", 10.5}, {"500N ", 9.2},
      {"600N", 9},      {"600N", 9.5}, {"600N", 10},   {"600N", 10},
  };
  int32_t id = 1;
  for (const auto& [line, station] : incoming) incoming_lookup(id++, 0, line, station);
  merge_file();
  std::vector<std::string> stored;
  auto rs = db().OpenRecordset("SELECT SurveyLine, Station FROM [Stations Table] ORDER BY ID");
  for (; !rs.IsEOF(); rs.MoveNext())
    stored.push_back("'" + rs.Fields(0).value().as_text() + "' " +
                     std::to_string(rs.Fields(1).value().as_double()));
  EXPECT_EQ(stored, (std::vector<std::string>{"' 500N ' 10.900000", "'500N' 10.000000",
                                              "'600N' 9.000000", "'600N' 10.000000"}));
}

// The merge tests each incoming position against the open stations held in memory; the
// answers are the engine's own for the query it stands for, on the rows that trip a
// copy up: letter case, stored spaces, exact distances of 1, NULLs, text, non-ASCII.
TEST_F(DatabaseMergeTest, TheStationsInMemoryAnswerAsTheQueryOnTheTable) {
  const std::vector<std::vector<Value>> rows{
      {Value("100N"), Value(100.0)},
      {Value("100n"), Value(250.0)},
      {Value("200N "), Value(10.0)},
      {Value(" 300N"), Value(10.0)},
      {Value("400N"), Value()},
      {Value(), Value(10.0)},
      {Value("500N"), Value("near")},
      {Value("Ébène"), Value(5.0)},
      {Value("600N"), Value(-3.5)},
      {Value("600N"), Value(1e15)},
      {Value(""), Value(0.0)},
      {Value("700N"), Value(int32_t{7})},
      {Value("900N"), Value(std::numeric_limits<double>::infinity())},
  };
  int32_t id = 1;
  for (const auto& r : rows)
    db().Execute("INSERT INTO [Stations Table] (ID, SurveyLine, Station) VALUES (?, ?, ?)",
                 {Value(id++), r[0], r[1]});
  struct Query {
    const char* line;
    double station;
  };
  const std::vector<Query> queries{
      {"100N", 100},     {"100N", 101},
      {"100N", 99.0001}, {"100n", 100.9},
      {"100N", 250.5},   {"100N", 251},
      {"200N", 10},      {"200N ", 10},
      {"300N", 10},      {" 300N", 10},
      {"400N", 0},       {"", 10},
      {"", 0.5},         {"500N", 0},
      {"Ébène", 5},      {"éBÈNE", 5},
      {"ÉBÈNE", 5},      {"600N", -4.4},
      {"600N", -2.5},    {"600N", 1e15 + 0.5},
      {"700N", 7.999},   {"700N", 6},
      {"800N", 0},       {"100N", std::nan("")},
      {"900N", 1e308},   {"900N", std::numeric_limits<double>::infinity()},
  };
  auto engine = [&](const Query& q) {
    auto rs = db().OpenRecordset(
        "SELECT ID FROM [Stations Table] WHERE SurveyLine = ? AND Station > ? AND Station < ?",
        {Value(q.line), Value(q.station - 1), Value(q.station + 1)});
    return !rs.IsEOF();
  };
  auto compare_all = [&](const OpenStations& stations) {
    for (const Query& q : queries) {
      SCOPED_TRACE("'" + std::string(q.line) + "' " + std::to_string(q.station));
      EXPECT_EQ(stations.has(q.line, q.station), engine(q));
    }
  };
  OpenStations stations(db());
  compare_all(stations);
  // Rows stored after the read are found once added, as the table finds them.
  const std::vector<std::vector<Value>> added{{Value("800N"), Value(0.5)},
                                              {Value("500n"), Value(0.25)}};
  for (const auto& r : added) {
    db().Execute("INSERT INTO [Stations Table] (ID, SurveyLine, Station) VALUES (?, ?, ?)",
                 {Value(id++), r[0], r[1]});
    stations.add(r[0].as_text(), r[1].as_double());
  }
  compare_all(stations);
  EXPECT_TRUE(stations.has("800n", 0));
}

TEST_F(DatabaseMergeTest, WindowSetsMapToEqualSetsOrAreAddedAndDescendingOnesToNone) {
  window_set(db(), 100, "open set", 20, {25, 40, 70}, {10, 20, 40});
  const long sets_before = row_count("Output Time Windows");
  struct Case {
    int32_t id;
    std::string name;
    float delay;
    std::vector<float> centres;
    std::string stored_as;  // "" no set
  };
  const std::vector<Case> cases{
      {1, "near", 20.005f, {25.05f, 40, 70.09f}, "open set"},
      {2, "new set", 10, {15, 30, 60}, "new set"},
      {3, "backwards", 10, {60, 30, 15}, ""},
  };
  const int32_t root = incoming_node("Root", 0);
  const int32_t line = incoming_node("Line 5", root);
  const int32_t file = incoming_file("w.txt");
  for (const Case& c : cases) {
    window_set(incoming_, c.id, c.name, c.delay, c.centres, {10, 20, 40});
    incoming_reading(line, file, c.id, 100, c.id);
  }
  incoming_reading(line, file, 9, 100, 9);  // a set the incoming file does not have
  merge_file();
  EXPECT_EQ(row_count("Output Time Windows"), sets_before + 1);
  const std::vector<int32_t>& map = dbmaint::reading_copy_state().window_set_id_map;
  ASSERT_EQ(map.size(), 4u);
  EXPECT_EQ(map[1], 100);
  EXPECT_EQ(map[3], -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double set = number("SELECT TimeWindows FROM [Readings Data Table] WHERE Mx = ?",
                              {Value(static_cast<double>(c.id))});
    if (c.stored_as.empty()) {
      EXPECT_EQ(set, -1);
    } else {
      EXPECT_EQ(
          set, number("SELECT ID FROM [Output Time Windows] WHERE Name = ?", {Value(c.stored_as)}));
    }
  }
  EXPECT_EQ(number("SELECT TimeWindows FROM [Readings Data Table] WHERE Mx = 9"), -1);
  const std::string log = read_file("north_import.log");
  EXPECT_NE(log.find("The window set backwards (ID 3) was refused"), std::string::npos);
  EXPECT_NE(log.find("The window set ID 9 is not in the incoming database"), std::string::npos);
}

TEST_F(DatabaseMergeTest, AFailureWhileCopyingLeavesTheOpenDatabaseAsItWas) {
  line_100_with_readings();
  incoming_lookup(1, 0, "5N", 100);
  window_set(incoming_, 1, "north set", 20, {25, 40}, {10, 20});
  db::testing::run_on_file(file_,
                           "CREATE TRIGGER refuse BEFORE INSERT ON [Readings Data Table] BEGIN "
                           "SELECT RAISE(ABORT, 'the disk refused the row'); END");
  const long nodes = row_count("Survey Structure");
  const long sets = row_count("Output Time Windows");
  merge_file();
  EXPECT_EQ(last_message().rfind("Error opening database in Import database : ", 0), 0u)
      << last_message();
  EXPECT_EQ(row_count("Survey Structure"), nodes);
  EXPECT_EQ(row_count("Stations Table"), 0);
  EXPECT_EQ(row_count("Output Time Windows"), sets);
  EXPECT_EQ(row_count("Survey Data Files"), 0);
  const std::vector<std::string> lines = log_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("Error opening database in Import database : ", 0), 0u);
}

TEST_F(DatabaseMergeTest, IncomingFilesWithGapsAreMergedAsFarAsTheyHold) {
  struct Case {
    std::string name;
    bool empty_transform_table;
    bool orphan_reading;
    std::string log_line;  // "" none beyond the stages
  };
  const std::vector<Case> cases{
      {"no transform row", true, false, ""},
      {"a reading of a node the tree lacks", false, true,
       "1 readings were left out: their node is not in the survey tree of the incoming "
       "database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    new_open_survey();
    if (!incoming_.IsOpen()) incoming_ = dao::Database::Open(incoming_path_);
    incoming_.Execute("DELETE FROM [Readings Data Table]");
    incoming_.Execute("DELETE FROM [Survey Structure]");
    incoming_.Execute("DELETE FROM [Location Lookup Table]");
    // The new open survey has the identity transform, whatever the last one had.
    geometry::reset_point_transform(geometry::geometry_state().survey_transform);
    if (c.empty_transform_table) incoming_.Execute("DELETE FROM [Transform Table]");
    incoming_lookup(1, 2, "0N", 100);
    line_100_with_readings();
    if (c.orphan_reading) incoming_reading(4242, 0, 77);
    prompt_->clear();
    merge_file();
    EXPECT_EQ(last_message(), "The data has been imported");
    EXPECT_EQ(prompt_->shown().size(), 1u) << "no question";
    EXPECT_EQ(row_count("Readings Data Table"), 2);
    const std::vector<std::string> lines = log_lines();
    const bool logged = std::find(lines.begin(), lines.end(), c.log_line) != lines.end();
    EXPECT_EQ(logged, !c.log_line.empty());
  }
}

TEST_F(DatabaseMergeTest, ReadingsWithValuesNoReadingCanHoldAreLeftOutAndNamed) {
  struct Case {
    std::string column;
    std::string value;  // as the engine reads it: 9e999 is infinity
    std::string why;    // "" stored
  };
  const std::vector<Case> cases{
      {"C1X", "9e999", "its C1X is out of range"},
      {"Mx", "-9e999", "its Mx is out of range"},
      {"ReadingDateTime", "1e19", "its ReadingDateTime is out of range"},
      {"Gain", "1e300", "its Gain is out of range"},
      // Positions beyond any a reader keeps, and one just within.
      {"C1", "9.2e18", "its C1 is out of range"},
      {"MapP2Y", "-9.2e18", "its MapP2Y is out of range"},
      {"PlotPoint", "1.5e18", "its PlotPoint is out of range"},
      {"C1X", "1e18", ""},
      // The unset mark stays a position not set.
      {"P1X", "-1e32", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    new_open_survey();
    if (!incoming_.IsOpen()) incoming_ = dao::Database::Open(incoming_path_);
    incoming_.Execute("DELETE FROM [Readings Data Table]");
    incoming_.Execute("DELETE FROM [Survey Structure]");
    line_100_with_readings();
    auto id = incoming_.OpenRecordset("SELECT MAX(ReadingID) FROM [Readings Data Table]");
    const std::string refused = id.Fields(0).value().as_text();
    id.Close();
    close_incoming();
    // Past the database layer, which refuses such values itself.
    db::testing::run_on_file(incoming_path_, "UPDATE [Readings Data Table] SET " + c.column +
                                                 " = " + c.value + " WHERE Mx = 12");
    prompt_->clear();
    merge_file();
    const std::vector<std::string> lines = log_lines();
    const std::string line = "The reading ID " + refused + " was left out: " + c.why;
    if (c.why.empty()) {
      EXPECT_EQ(last_message(), "The data has been imported");
      EXPECT_EQ(row_count("Readings Data Table"), 2);
    } else {
      EXPECT_EQ(last_message(),
                "The data has been imported\n\n1 readings were left out: their values are out "
                "of range (see north_import.log)");
      EXPECT_EQ(row_count("Readings Data Table"), 1);
      EXPECT_EQ(number("SELECT Mx FROM [Readings Data Table]"), 11);
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
  }
}

// An incoming file of the older layout, with its window definition and two lines.
class OlderDatabaseMergeTest : public DatabaseMergeTest {
 protected:
  void SetUp() override {
    DatabaseMergeTest::SetUp();
    close_incoming();
    std::filesystem::remove(incoming_path_);
    incoming_ = dao::Database::Create(incoming_path_);
    incoming_.Execute("CREATE TABLE [Survey Header] (CorvelVersion TEXT(20))");
    incoming_.Execute("CREATE TABLE [Readings Ordinate Table] (ordinate SINGLE)");
    // Widths 10, 20, 40, the first delay 20, the chargeability window 5 to 95.
    for (float v : {10.0f, 20.0f, 40.0f, 20.0f, 5.0f, 95.0f, 0.0f, 0.0f})
      incoming_.Execute("INSERT INTO [Readings Ordinate Table] VALUES (?)", {Value(v)});
    incoming_.Execute(
        "CREATE TABLE [Line List Table] (Line TEXT(50), DataType LONG, ArrayType TEXT(50))");
    incoming_.Execute(
        "CREATE TABLE [Readings Data Table] (ReadingID COUNTER, SurveyLine TEXT(50), C1 DOUBLE, "
        "C2 DOUBLE, P1 DOUBLE, P2 DOUBLE, Mx DOUBLE, M0 SINGLE, M1 SINGLE, M2 SINGLE)");
    incoming_.Execute("CREATE TABLE [Mask Flag Table] (ID LONG, Mask_D TEXT(10))");
    int32_t id = 0;
    for (const char* line : {"250S", "300"}) {
      incoming_.Execute("INSERT INTO [Line List Table] VALUES (?, 1, 'Dipole-Dipole')",
                        {Value(line)});
      incoming_.Execute(
          "INSERT INTO [Readings Data Table] (SurveyLine, C1, C2, P1, P2, Mx, M0, M1, M2) "
          "VALUES (?, 0, 10, 30, 40, 8, 1, 2, 3)",
          {Value(line)});
      incoming_.Execute("INSERT INTO [Mask Flag Table] VALUES (?, 'RAW')", {Value(++id)});
    }
  }
};

TEST_F(OlderDatabaseMergeTest, LinesGoUnderIPDatabaseWithTheirWindowSetAndStations) {
  const long sets = row_count("Output Time Windows");
  merge_file();
  EXPECT_EQ(last_message(), "The data has been imported");
  const int32_t root = open_node("IPDatabase", 0);
  ASSERT_GT(root, 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM [Survey Structure] WHERE Description = "
                   "'IPDatabase Import' AND ID = ?",
                   {Value(root)}),
            1);
  EXPECT_GT(open_node("250S", root), 0);
  EXPECT_GT(open_node("300N", root), 0);

  auto set = db().OpenRecordset(
      "SELECT ID, NumWindows, Windows FROM [Output Time Windows] "
      "WHERE Name = 'Corvel windows'");
  ASSERT_FALSE(set.IsEOF());
  EXPECT_EQ(set.Fields(1).value().as_long(), 3);
  EXPECT_EQ(processing::decode_window_values(set.Fields(2).value().as_bytes(), 3, true),
            (std::vector<float>{25, 40, 70}));
  EXPECT_EQ(number("SELECT COUNT(*) FROM [Readings Data Table] WHERE TimeWindows = ?",
                   {set.Fields(0).value()}),
            2);

  struct Case {
    const char* line;
    double station, local_x, local_y;
  };
  for (const Case& c : std::vector<Case>{{"250S", 30, 30, -250}, {"300", 40, 40, 300}}) {
    SCOPED_TRACE(c.line);
    auto rs = db().OpenRecordset(
        "SELECT LocalX, LocalY, MapX, MapY, Elevation FROM [Stations Table] WHERE SurveyLine = ? "
        "AND Station = ?",
        {Value(c.line), Value(c.station)});
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Fields(0).value().as_double(), c.local_x);
    EXPECT_EQ(rs.Fields(1).value().as_double(), c.local_y);
    EXPECT_EQ(rs.Fields(2).value().as_double(), c.local_x);
    EXPECT_EQ(rs.Fields(3).value().as_double(), c.local_y);
    EXPECT_EQ(rs.Fields(4).value().as_double(), -1e32);
  }
  EXPECT_EQ(stages(), (std::vector<std::string>{
                          "Import existing database ", "check that the transforms are coherent ",
                          "copy the station locations ", "imort the data readings 2 ",
                          "reopen the current node ", "update the current database "}));

  // A second merge finds the stations, the nodes and the set again.
  const long stations = row_count("Stations Table");
  const long nodes = row_count("Survey Structure");
  import_database(incoming_path_);
  EXPECT_EQ(row_count("Stations Table"), stations);
  EXPECT_EQ(row_count("Survey Structure"), nodes);
  EXPECT_EQ(row_count("Output Time Windows"), sets + 1);
  EXPECT_EQ(row_count("Readings Data Table"), 4);
}

}  // namespace
}  // namespace orvex::mainwin

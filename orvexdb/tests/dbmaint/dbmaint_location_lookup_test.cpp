// Building the location lookup: one resolution per (line, station) pair, the lookup
// rows, the work table and the write-back into the readings.
#include "../support/location_test_support.h"

#include "dbmaint/locations/line_station_match.h"
#include "dbmaint/locations/location_lookup.h"
#include "util/util_state.h"

#include <array>
#include <string>
#include <vector>

namespace orvex::dbmaint::testing {
namespace {

using Row = std::vector<std::pair<std::string, Value>>;

class LocationLookupTest : public LocationTest {
 protected:
  // A reading whose four electrodes all stand at the line and station, surface
  // electrodes unless `id` is given for C1.
  int32_t at(const std::string& line, double st, Value c1_id = Value(0), Row extra = {}) {
    Row row = {
        {"TxLine", Value(line)},     {"Tx2Line", Value(line)},    {"RxLine", Value(line)},
        {"Rx2Line", Value(line)},    {"C1", Value(st)},           {"C2", Value(st)},
        {"P1", Value(st)},           {"P2", Value(st)},           {"C1ElectrodeID", c1_id},
        {"C2ElectrodeID", Value(0)}, {"P1ElectrodeID", Value(0)}, {"P2ElectrodeID", Value(0)}};
    row.insert(row.end(), extra.begin(), extra.end());
    return reading(row);
  }
  struct Lookup {
    int32_t id;
    std::string line;
    double station;
    double local_x;
    int32_t match_type;
  };
  std::vector<Lookup> lookups() {
    std::vector<Lookup> out;
    auto rs = db().OpenRecordset("SELECT * FROM [Location Lookup Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext())
      out.push_back({rs.Fields("ID").value().as_long(), rs.Fields("SurveyLine").value().as_text(),
                     rs.Fields("Station").value().as_double(),
                     rs.Fields("LocalX").value().as_double(),
                     rs.Fields("MatchType").value().as_long()});
    return out;
  }
};

TEST_F(LocationLookupTest, NoReadingsLeaveAnEmptyLookupAndAnEmptyWorkTable) {
  db().Execute(
      "INSERT INTO [Location Lookup Table] (ID, MatchType, SurveyLine, Station) VALUES (9, 0, 'X', "
      "1)");
  EXPECT_EQ(build_location_lookup_table(), 0);
  EXPECT_EQ(row_count("Location Lookup Table"), 0);
  EXPECT_TRUE(file_has_table("LocationsWorkTable"));
  EXPECT_EQ(row_count("LocationsWorkTable"), 0);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(LocationLookupTest, EachPairIsResolvedOnceAndNearStationsShareTheFirstResult) {
  // Lines without stations: "5N" places a station's local X at the station.
  const int32_t first = at("5N", 100);
  const int32_t duplicate = at("5N", 100);
  const int32_t near = at("5N", 100.05);
  const int32_t further = at("5N", 100.15);
  const int32_t other_line = at("7N", 100);
  EXPECT_EQ(build_location_lookup_table(), 0);
  const auto rows = lookups();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, 1);
  EXPECT_EQ(rows[0].line, "5N");
  EXPECT_EQ(rows[0].station, 100);
  EXPECT_EQ(rows[1].station, 100.15);
  EXPECT_EQ(rows[2].line, "7N");
  EXPECT_EQ(rows[2].id, 3);
  EXPECT_EQ(row_count("LocationsWorkTable"), 4);
  EXPECT_EQ(number(first, "C1X"), 100);
  EXPECT_EQ(number(duplicate, "P2X"), 100);
  EXPECT_EQ(number(near, "C1X"), 100);  // the result of 100.00, reused
  EXPECT_EQ(number(near, "C1"), 100.05);
  EXPECT_EQ(number(further, "C1X"), 100.15);
  EXPECT_EQ(number(other_line, "C1Y"), 7);
  EXPECT_EQ(number(other_line, "MapC1Y"), 7);
}

TEST_F(LocationLookupTest, WriteBackRespectsElectrodeIdsAndKeepsTheReadingsStations) {
  station("L", 100, 11, 22, 1011, 2022, 33);
  const int32_t found = at("L", 100.2);
  const int32_t downhole =
      at("L", 100.2, Value(4), {{"C1X", Value(55.0)}, {"MapC1X", Value(66.0)}});
  const int32_t null_id = at("L", 100.2, Value(), {{"C1X", Value(77.0)}});
  EXPECT_EQ(build_location_lookup_table(), 0);
  const auto rows = lookups();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].station, 100);  // the table's station
  EXPECT_EQ(rows[0].match_type, kMatchStation);
  EXPECT_EQ(number(found, "C1"), 100.2);
  for (const char* e : {"C1", "C2", "P1", "P2"}) {
    SCOPED_TRACE(e);
    const std::string s = e;
    EXPECT_EQ(number(found, s + "X"), 11);
    EXPECT_EQ(number(found, s + "Y"), 22);
    EXPECT_EQ(number(found, s + "Z"), 33);
    EXPECT_EQ(number(found, "Map" + s + "X"), 1011);
    EXPECT_EQ(number(found, "Map" + s + "Y"), 2022);
  }
  EXPECT_EQ(number(downhole, "C1X"), 55);
  EXPECT_EQ(number(downhole, "MapC1X"), 66);
  EXPECT_EQ(number(downhole, "P1X"), 11);
  EXPECT_EQ(number(null_id, "C1X"), 77);
  EXPECT_EQ(number(null_id, "C2X"), 11);
}

// The plot-point upkeep's build: a surface electrode the lookup cannot place loses its map
// X, and a reading that already holds exactly what the build gives it is not rewritten.
TEST_F(LocationLookupTest, TheUpkeepsBuildUnsetsWhatItCannotPlaceAndRewritesOnlyWhatChanges) {
  station("L", 100, 11, 22, 1011, 2022, 33);
  const int32_t found = at("L", 100);
  const int32_t unplaced = at("L", 100, Value(0), {{"TxLine", Value()}, {"MapC1X", Value(5.0)}});
  const int32_t downhole = at("L", 100, Value(4), {{"MapC1X", Value(66.0)}});
  EXPECT_EQ(build_location_lookup_table(true), 0);
  EXPECT_EQ(number(found, "MapC1X"), 1011);
  EXPECT_EQ(number(unplaced, "MapC1X"), -1e32);
  EXPECT_EQ(number(unplaced, "MapP1X"), 1011);
  EXPECT_EQ(number(downhole, "MapC1X"), 66);
  // Nothing changes now: a file that refuses every change of a reading is not asked to.
  db::testing::run_on_file(file_,
                           "CREATE TRIGGER refuse BEFORE UPDATE ON [Readings Data Table] BEGIN "
                           "SELECT RAISE(ABORT, 'the file refuses the change'); END");
  EXPECT_EQ(build_location_lookup_table(true), 0);
  EXPECT_TRUE(prompt_->texts().empty());
  // A text where a number belongs reads as its leading number (11) without being one: it is
  // rewritten.
  db::testing::run_on_file(file_,
                           "DROP TRIGGER refuse; UPDATE [Readings Data Table] SET P1X = "
                           "'11 metres' WHERE ReadingID = " +
                               std::to_string(found));
  EXPECT_EQ(build_location_lookup_table(true), 0);
  auto rs = db().OpenRecordset(
      "SELECT typeof(P1X) AS T FROM [Readings Data Table] WHERE "
      "ReadingID = " +
      std::to_string(found));
  EXPECT_EQ(rs.Fields("T").value().as_text(), "real");
  EXPECT_EQ(number(found, "P1X"), 11);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(LocationLookupTest, ElectrodesWithoutALineLabelAreLeftOutAndTheRestResolved) {
  const int32_t unlabelled =
      reading({{"C1", Value(100.0)}, {"C1ElectrodeID", Value(0)}, {"C1X", Value(12.0)}});
  const int32_t labelled = at("5N", 200);
  EXPECT_EQ(build_location_lookup_table(), 0);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(lookups().size(), 1u);
  EXPECT_EQ(number(unlabelled, "C1X"), 12);
  EXPECT_EQ(number(labelled, "C1X"), 200);
}

TEST_F(LocationLookupTest, AFailedBuildChangesNothingAndSaysSo) {
  const int32_t r = at("5N", 100, Value(0), {{"C1X", Value(9.0)}});
  db().Execute(
      "INSERT INTO [Location Lookup Table] (ID, MatchType, SurveyLine, Station) VALUES (9, 0, 'X', "
      "1)");
  // An engine error inside the build: the work table cannot be filled without Rx2Line.
  db().Execute("ALTER TABLE [Readings Data Table] DROP COLUMN Rx2Line");
  for (bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "start-up command line" : "interactive");
    util::util_state().startup_command_line_running = batch;
    prompt_->clear();
    EXPECT_EQ(build_location_lookup_table(), -1);
    EXPECT_EQ(number(r, "C1X"), 9);
    EXPECT_EQ(row_count("Location Lookup Table"), 1);
    if (batch) {
      EXPECT_TRUE(prompt_->texts().empty());
    } else {
      ASSERT_EQ(prompt_->texts().size(), 1u);
      EXPECT_EQ(prompt_->texts()[0].rfind(
                    "An error occurred while creating the location lookup table: ", 0),
                0u);
    }
  }
}

// The work table holds each line and station of the electrodes once, numbered in the
// order the union of the four electrodes' pairs, sorted by line and station, gives them:
// Null lines and stations first, lines compared with their letters in either case alike.
// Where two spellings of one line meet, the union decides which one the table keeps.
TEST_F(LocationLookupTest, TheWorkTableHoldsEachElectrodePairOnceInTheOrderOfTheirUnion) {
  using Pair = std::pair<Value, Value>;  // line, station
  struct Case {
    const char* what;
    std::vector<std::array<Pair, 4>> readings;  // C1, C2, P1, P2
    std::string stored_as_text;                 // a column given a text where it holds numbers
  };
  const Value null;
  const auto p = [](Value line, Value station) {
    return Pair{std::move(line), std::move(station)};
  };
  const std::vector<Case> cases = {
      {"pairs repeated across electrodes and readings",
       {{p("5N", 100.0), p("5N", 150.0), p("5N", 200.0), p("5N", 250.0)},
        {p("5N", 150.0), p("5N", 200.0), p("7N", 100.0), p("5N", 100.0)}},
       ""},
      {"Null and empty lines and stations",
       {{p(null, 10.0), p("", null), p("A", null), p(null, null)},
        {p("", 3.0), p(null, 10.0), p("A", 2.0), p("A", null)}},
       ""},
      {"letters of either case, the signs between them, longer lines after their start, "
       "letters beyond ASCII after them all",
       {{p("A_", 1.0), p("AB", 1.0), p("ab2", 1.0), p("a", 1.0)},
        {p("Z", 1.0), p("_", 1.0), p("b", 1.0), p("L10", 5.0)},
        {p("L1", 5.0), p("L1", -2.5), p("L10", 0.0), p("l1x", 1.0)},
        {p("\u00C91", 1.0), p("\u00E91", 1.0), p("zy", 1.0), p("~", 1.0)}},
       ""},
      {"two spellings of one line",
       {{p("l1", 1.0), p("L1", 1.0), p("L1", 2.0), p("l1", 2.0)},
        {p("L1", 1.0), p("a", 3.0), p("l1", 2.0), p("A", 3.0)}},
       ""},
      {"a station stored as a text",
       {{p("5N", 100.0), p("5N", 150.0), p("5N", 200.0), p("5N", 250.0)}},
       "C2"},
  };
  // Each row's line and station, as a failure shows them.
  const auto pairs_of = [](kestrine::dao::Recordset rs) {
    const auto shown = [](const Value& v) {
      return v.is_null() ? "Null" : "'" + v.as_text() + "'";
    };
    std::vector<std::string> out;
    for (; !rs.IsEOF(); rs.MoveNext())
      out.push_back(shown(rs.Fields(0).value()) + " " + shown(rs.Fields(1).value()));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db().Execute("DELETE * FROM [Readings Data Table]");
    for (const auto& r : c.readings)
      reading({{"TxLine", r[0].first},
               {"C1", r[0].second},
               {"Tx2Line", r[1].first},
               {"C2", r[1].second},
               {"RxLine", r[2].first},
               {"P1", r[2].second},
               {"Rx2Line", r[3].first},
               {"P2", r[3].second}});
    if (!c.stored_as_text.empty())
      db().Execute("UPDATE [Readings Data Table] SET " + c.stored_as_text + " = 'x'");
    ASSERT_EQ(build_location_lookup_table(), 0);
    const std::vector<std::string> union_order = pairs_of(db().OpenRecordset(
        "SELECT * FROM (SELECT TxLine as Line,C1 as Station FROM [Readings Data Table] Union "
        "SELECT Tx2Line as Line,C2 as Station FROM [Readings Data Table] Union "
        "SELECT RxLine as Line,P1 as Station FROM [Readings Data Table] Union "
        "SELECT Rx2Line as Line,P2 as Station FROM [Readings Data Table] ORDER BY Line,Station)"));
    const std::vector<std::string> stored = pairs_of(
        db().OpenRecordset("SELECT Line, Station, ID FROM LocationsWorkTable ORDER BY ID"));
    EXPECT_EQ(stored, union_order);
    auto ids = db().OpenRecordset("SELECT MIN(ID) AS F, MAX(ID) AS L FROM LocationsWorkTable");
    EXPECT_EQ(ids.Fields("F").value().as_long(), 1);
    EXPECT_EQ(ids.Fields("L").value().as_long(), static_cast<int32_t>(union_order.size()));
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(LocationLookupTest, AStartUpCommandLineRunBuildsWithoutMessages) {
  util::util_state().startup_command_line_running = true;
  const int32_t r = at("5N", 100);
  EXPECT_EQ(build_location_lookup_table(), 0);
  EXPECT_EQ(number(r, "C1X"), 100);
  EXPECT_EQ(lookups().size(), 1u);
}

}  // namespace
}  // namespace orvex::dbmaint::testing

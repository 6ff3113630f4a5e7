// The station table: loading it into the station list, finding the station at a map
// position, storing one electrode's station, and adding the stations of the readings.
#include "../support/dbmaint_stations_test_support.h"

#include "db/null_values.h"
#include "dbmaint/locations/station_list.h"
#include "dbmaint/locations/station_table.h"
#include "geometry/survey_stations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

namespace orvex::dbmaint {
namespace {

using kestrine::dao::Value;
using testing::StationRow;
using testing::StationTablesTest;

class StationListTest : public StationTablesTest {};

TEST_F(StationListTest, LoadsRowsInLineAndStationOrderAndCountsRowsWithoutAnId) {
  add_station(7, "200N", 10, 10, 200, 1010, 2200, 5);
  add_station(3, "100N", 20, 20, 100, 1020, 2100, 6);
  add_row("Stations Table", {Value(), "100N", 5.0, 5.0, 100.0, 1005.0, 2100.0, 7.0});
  add_station(9, "100N", 10, 10, 100, 1010, 2100, 8);
  StationList& list = station_list();
  list.added_count = 4;
  list.changed_count = 2;
  load_station_list();
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.capacity(), 4);  // the row without an ID takes room
  EXPECT_EQ(list.added_count, 0);
  EXPECT_EQ(list.changed_count, 0);
  const int ids[] = {9, 3, 7};
  const double stations[] = {10, 20, 10};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.entries[i].ID, ids[i]);
    EXPECT_EQ(list.entries[i].Station, stations[i]);
    EXPECT_EQ(list.entries[i].Changed, 0);
  }
  EXPECT_EQ(list.entries[0].SurveyLine, "100N");
  EXPECT_EQ(list.entries[0].MapX, 1010);
  EXPECT_EQ(list.entries[0].Elevation, 8);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(StationListTest, AnEmptyTableGivesNoEntriesAndKeepsTheCapacity) {
  add_station(1, "100N", 10, 10, 100, 1010, 2100, 5);
  load_station_list();
  db().Execute("DELETE FROM [Stations Table]");
  station_list().added_count = 3;
  load_station_list();
  EXPECT_EQ(station_list().count, 0);
  EXPECT_EQ(station_list().added_count, 0);
  EXPECT_EQ(station_list().capacity(), 1);
}

TEST_F(StationListTest, ANullValueIsReportedAndTheEntriesBeforeItStay) {
  struct Case {
    StationRow bad;
    int32_t loaded;
  } cases[] = {
      {{2, Value(), 20.0, 20.0, 100.0, 1020.0, 2100.0, 5.0}, 0},  // a Null line sorts first
      {{2, "200N", 20.0, Value(), 200.0, 1020.0, 2200.0, 5.0}, 1},
  };
  for (const Case& c : cases) {
    db().Execute("DELETE FROM [Stations Table]");
    add_station(1, "100N", 10, 10, 100, 1010, 2100, 5);
    add_row("Stations Table", c.bad);
    prompt_->clear();
    load_station_list();
    ASSERT_EQ(prompt_->texts().size(), 1u);
    EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while reading the station table: ", 0),
              0u);
    EXPECT_EQ(station_list().count, c.loaded);
    if (c.loaded == 1) {
      EXPECT_EQ(station_list().entries[0].ID, 1);
    }
  }
}

TEST(StationListGrowth, AnAppendedEntryGrowsAFullListBy512) {
  StationList list;
  list.count = 2;
  list.entries.resize(3);
  list.entries[0].ID = 11;
  EXPECT_EQ(append_station_entry(list), 2);
  EXPECT_EQ(list.capacity(), 3);
  EXPECT_EQ(append_station_entry(list), 3);
  EXPECT_EQ(list.capacity(), 515);
  EXPECT_EQ(list.added_count, 2);
  EXPECT_EQ(list.entries[3].ID, -1);
  EXPECT_EQ(list.entries[0].ID, 11);
}

class StationSearchTest : public StationTablesTest {
 protected:
  int32_t current_id() { return survey().stations.rs.Fields("ID").value().as_long(); }
};

TEST_F(StationSearchTest, NearestStationAndItsDistance) {
  // Added out of line order: the search follows SurveyLine, Station.
  add_station(1, "200N", 5, 5, 200, 1000, 2010, 0);
  add_station(2, "100N", 7, 7, 100, 1000, 1990, 0);
  add_station(3, "100N", 9, 9, 100, 1500, 2500, 0);
  add_row("Stations Table", {4, "050N", 1.0, 1.0, 50.0, Value(), 2000.0, 0.0});
  add_station(5, "060N", 1, 1, 60, db::kNullCoord, db::kNullCoord, 0);
  struct Case {
    double x, y;
    int32_t id;
    const char* line;
    double distance;
  } cases[] = {
      // Inside the window around the rounded position: the true distance, not 0.
      {1500.6, 2500.8, 3, "100N", 1.0},
      // Two at the same distance outside the window: the earlier in line order.
      {1000, 2000, 2, "100N", 10.0},
      {1000, 2012, 1, "200N", 2.0},
  };
  for (const Case& c : cases) {
    StationAtPosition found;
    ASSERT_TRUE(find_station_by_map_position(c.x, c.y, found)) << c.x << "," << c.y;
    EXPECT_EQ(found.id, c.id) << c.x << "," << c.y;
    EXPECT_EQ(found.line, c.line);
    EXPECT_NEAR(found.distance, c.distance, 1e-9);
    EXPECT_EQ(current_id(), c.id);  // the recordset is left on the row chosen
  }
}

TEST_F(StationSearchTest, NoStationWithAMapPositionFindsNothing) {
  StationAtPosition found;
  EXPECT_FALSE(find_station_by_map_position(10, 20, found));
  EXPECT_EQ(found.id, -1);
  add_row("Stations Table", {4, "050N", 1.0, 1.0, 50.0, Value(), 2000.0, 0.0});
  EXPECT_FALSE(find_station_by_map_position(10, 20, found));
  EXPECT_EQ(found.id, -1);
}

// Electrodes 0.25 apart share the window of 1 about a position: the nearest is found,
// and a store by map position rewrites that one.
TEST_F(StationTablesTest, TheNearestStationInTheMapWindowIsTheOneFound) {
  for (int i = 0; i < 4; ++i)
    add_station(i + 1, "10N", i * 0.25, i * 0.25, 10, 5000 + i * 0.25, 7000, 100 + i);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    StationAtPosition found;
    ASSERT_TRUE(find_station_by_map_position(5000 + i * 0.25 + 0.05, 7000, found));
    EXPECT_EQ(found.id, i + 1);
  }
  int32_t count = 0;
  store_station_location(1, "10N", 0.5, 5000.5, 7000, 0.5, 10, 250, count);
  EXPECT_EQ(numbers()[2][6], 250);
  EXPECT_EQ(numbers()[0][6], 100);
}

class StoreStationTest : public StationTablesTest {};

TEST_F(StoreStationTest, RowsAreMatchedRewrittenOrAdded) {
  add_station(4, "100N", 99.5, 99.5, 100, 1099, 2100, 55);
  add_station(5, "100N", 110, 110, 100, 1110, 2100, 56);  // a line of stations 10 apart
  add_station(6, "200N", 50, 50, 200, 1050, 2200, 66);
  add_station(8, "300N", 10, 10, 300, 1010, 2300, 77);
  add_station(1, "300N", 10, 10, 300, 1010, 2300, 0, "Location Lookup Table");
  int32_t count = 5;
  // 100.04 is written 100.0 and matches 99.5; an unset elevation keeps the stored one.
  store_station_location(0, "100N", 100.04, 3000, 4000, 100.04, 100, db::kNullCoord, count);
  EXPECT_EQ(count, 6);
  // A station that also has a lookup row keeps its place and is not counted.
  store_station_location(0, "300N", 10, 9999, 9999, 10, 300, 1, count);
  EXPECT_EQ(count, 6);
  // By map position: the row at (1050, 2200) takes the new line and station.
  store_station_location(1, "200E", 60, 1050.4, 2199.7, 200, 60, 12, count);
  EXPECT_EQ(count, 7);
  // 101.2 is no match for 100.04: a new row with the next ID.
  store_station_location(0, "100N", 101.2, 3100, 4000, 101.2, 100, db::kNullCoord, count);
  EXPECT_EQ(count, 8);

  const std::vector<std::vector<double>> expected = {
      {4, 100.04, 100.04, 100, 3000, 4000, 55},
      {5, 110, 110, 100, 1110, 2100, 56},
      {6, 60, 200, 60, 1050.4, 2199.7, 12},
      {8, 10, 10, 300, 1010, 2300, 77},
      {9, 101.2, 101.2, 100, 3100, 4000, db::kNullCoord},
  };
  EXPECT_EQ(numbers(), expected);
  EXPECT_EQ(lines(), (std::vector<std::string>{"100N", "100N", "200E", "300N", "100N"}));
}

// Four electrodes stored one after another as an import stores them, by line and station,
// each with its own map position and elevation: on lines of sub-metre spacing each keeps
// a row of its own, as on lines of 1 m and 2 m.
TEST_F(StoreStationTest, EveryStationOfACloseLineKeepsItsOwnRow) {
  for (const double spacing : {0.25, 0.5, 1.0, 2.0}) {
    SCOPED_TRACE(spacing);
    db().Execute("DELETE FROM [Stations Table]");
    survey().stations.rs.Requery();
    int32_t count = 0;
    for (int i = 0; i < 4; ++i) {
      const double s = i * spacing;
      store_station_location(0, "10N", s, 5000 + 10 * i, 7000 + i, s, 10, 100 + i, count);
    }
    EXPECT_EQ(count, 4);
    const std::vector<std::vector<double>> rows = numbers();
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      const std::vector<double> expected = {double(i + 1),   i * spacing, i * spacing, 10,
                                            5000.0 + 10 * i, 7000.0 + i,  100.0 + i};
      EXPECT_EQ(rows[std::size_t(i)], expected);
    }
    // Stored again, each station finds its own row.
    for (int i = 0; i < 4; ++i)
      store_station_location(0, "10N", i * spacing, 6000 + i, 8000, i * spacing, 10, 200 + i,
                             count);
    const std::vector<std::vector<double>> again = numbers();
    ASSERT_EQ(again.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(again[std::size_t(i)][6], 200.0 + i);
  }
}

TEST_F(StoreStationTest, TheFirstRowOfAnEmptyTableGetsId1AndAQuotedLineIsOnlyALabel) {
  int32_t count = 0;
  store_station_location(0, "O'Brien N", 10, 1010, 2010, 10, 5, 123, count);
  store_station_location(0, "x' OR '1'='1", 10, 1, 2, 10, 5, 1, count);
  EXPECT_EQ(count, 2);
  const std::vector<std::vector<double>> expected = {{1, 10, 10, 5, 1010, 2010, 123},
                                                     {2, 10, 10, 5, 1, 2, 1}};
  EXPECT_EQ(numbers(), expected);
  EXPECT_EQ(lines(), (std::vector<std::string>{"O'Brien N", "x' OR '1'='1"}));
}

// A file's stations stored in one run find their rows in maps of the tables: every row
// found, rewritten and added as the stores one by one find them in the table, on lines
// shared with rows stored before, with labels in either letter case, close and repeated
// stations, a lookup row, a Null station and two rows as near as each other.
TEST_F(StoreStationTest, ARunOfStoresWritesWhatTheStoresOneByOneWrite) {
  struct Store {
    const char* line;
    double station;
    double elevation;
  };
  const Store stores[] = {
      {"100N", 10.04, 1},      {"100n", 20.3, 2},   {"100N", 15, 3},
      {"100N", 14.5, 4},       {"100N", 10.04, 5},  {"200N", 5.3, 6},
      {"200N", 5.3, 7},        {"200N", 5.1, 8},    {"300N", 10, 9},
      {"10N", 0.25, 10},       {"10N", 0.5, 11},    {"10N", 0.6, 12},
      {"10N", 0.25, 13},       {"400E", 0, 14},     {"400E", 0.5, 15},
      {"400E", 1, 16},         {"400E", 0.5, 17},   {"600N", 10, 18},
      {"600N", 10.5, 19},      {"100N", 0, 20},     {"100N", 30, db::kNullCoord},
      {"x' OR '1'='1", 1, 21}, {"100N", 15.02, 22},
  };
  const auto run_stores = [&](bool in_run) {
    db().Execute("DELETE FROM [Stations Table]");
    db().Execute("DELETE FROM [Location Lookup Table]");
    add_station(3, "100N", 0, 0, 100, 1000, 2100, 50);
    add_station(7, "100N", 10, 10, 100, 1010, 2100, 51);
    add_station(5, "100N", 20, 20, 100, 1020, 2100, 52);
    add_row("Stations Table", {Value(11), "100N", Value(), 0.0, 0.0, 0.0, 0.0, 0.0});
    add_station(9, "200N", 5, 5, 200, 1005, 2200, 53);
    add_station(12, "300N", 10, 10, 300, 1010, 2300, 54);
    add_station(1, "300N", 10, 10, 300, 1010, 2300, 0, "Location Lookup Table");
    add_station(2, "10N", 0, 0, 10, 5000, 7000, 55);
    add_station(4, "10N", 0.25, 0.25, 10, 5000.25, 7000, 56);
    add_station(6, "600N", 11, 11, 600, 1011, 2600, 57);
    int32_t count = 0;
    {
      std::optional<StationStoreRun> run;
      if (in_run) run.emplace();
      for (const Store& st : stores)
        store_station_location(0, st.line, st.station, 9000 + st.station, 8000, st.station, 1,
                               st.elevation, count);
    }
    // A store after the run searches the table again.
    store_station_location(0, "100N", 15, 1, 2, 15, 100, 99, count);
    return std::tuple{numbers(), lines(), count};
  };
  const auto one_by_one = run_stores(false);
  const auto in_run = run_stores(true);
  EXPECT_EQ(std::get<0>(in_run), std::get<0>(one_by_one));
  EXPECT_EQ(std::get<1>(in_run), std::get<1>(one_by_one));
  EXPECT_EQ(std::get<2>(in_run), std::get<2>(one_by_one));
  // What the stores found, as the rule gives it: 10.5 lies as near the row of 11 stored
  // before as the row of 10 added, and takes the earlier; the row with a lookup row keeps
  // its place; 15.02 is the station 15 added, and the last store rewrote it.
  const std::vector<std::vector<double>>& rows = std::get<0>(in_run);
  const auto row_of = [&](double id) {
    for (const std::vector<double>& r : rows)
      if (r[0] == id) return r;
    return std::vector<double>{};
  };
  EXPECT_EQ(row_of(6)[1], 10.5);
  EXPECT_EQ(row_of(6)[6], 19);
  EXPECT_EQ(row_of(12)[6], 54);
  EXPECT_EQ(row_of(13)[1], 15);
  EXPECT_EQ(row_of(13)[6], 99);
  EXPECT_EQ(std::get<2>(in_run), 23);
}

class StationsFromReadingsTest : public StationTablesTest {
 protected:
  void add_reading(const Value& c1, double c1x, double map_x, double z) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, TxLine, C1, C1X, C1Y, MapC1X, MapC1Y, C1Z) "
        "VALUES (1, '100N', ?, ?, 100, ?, 2100, ?)",
        {c1, Value(c1x), Value(map_x), Value(z)});
  }
};

TEST_F(StationsFromReadingsTest, EveryDistinctPositionGivesOneStation) {
  add_stations_from_readings();
  EXPECT_TRUE(numbers().empty());

  add_reading(50.0, 50, 1050, 10);
  add_reading(50.0, 50, 1050, 10);  // the same position again
  add_reading(80.0, 80, 1080, 11);
  add_reading(Value(), 90, 1090, 12);  // without a station: passed over
  add_stations_from_readings();
  const std::vector<std::vector<double>> expected = {{1, 50, 50, 100, 1050, 2100, 10},
                                                     {2, 80, 80, 100, 1080, 2100, 11}};
  EXPECT_EQ(numbers(), expected);
}

TEST_F(StationsFromReadingsTest, ALaterPositionOfAStationRefreshesOnlyAChangedElevation) {
  add_reading(50.0, 50, 1050, 10);
  add_stations_from_readings();
  db().Execute("DELETE FROM [Readings Data Table]");
  add_reading(50.0, 50, 1052, 10.05);  // within 0.1: kept as stored
  add_stations_from_readings();
  EXPECT_EQ(numbers()[0][4], 1050);
  db().Execute("DELETE FROM [Readings Data Table]");
  add_reading(50.0, 50, 1053, 15);
  add_stations_from_readings();
  const std::vector<std::vector<double>> expected = {{1, 50, 50, 100, 1053, 2100, 15}};
  EXPECT_EQ(numbers(), expected);
}

struct Electrode {
  Value line;
  Value station;
  double elevation;
  double map_offset = 1000;  // from the local position; 0 with an unset elevation adds nothing
};

// The stations of a survey's readings, made once by add_stations_from_readings and once by
// adding each electrode's distinct positions one by one, each searching the table (as the
// stations were always made): the same rows, with the same IDs, in the same stored order.
// The readings share lines across electrodes and with rows stored before, give labels in
// either letter case, close, repeated and refreshed stations (one moved where a later one
// then finds it), another line of the same number, an empty label, a quoted label, a
// Null station and a position that adds nothing; the table holds a row without a label
// and one without a station.
TEST_F(StationsFromReadingsTest, TheStationsMadeAreThoseTheElectrodesAddedOneByOneMake) {
  using Reading = std::array<Electrode, 4>;  // C1, C2, P1, P2
  const Reading readings[] = {
      {{{"100N", 10.0, 5}, {"100N", 20.0, 6}, {"100N", 30.0, 7}, {"100N", 40.0, 8}}},
      {{{"100n", 20.0, 6.05}, {"100n", 50.0, 9}, {"100E", 10.0, 3}, {"100E", 20.0, 4}}},
      {{{"10N", 0.25, 1}, {"10N", 0.5, 2}, {"10N", 0.6, 3}, {"10N", 0.25, 9}}},
      {{{"100N", 10.04, 12}, {"200N", 5.3, 1}, {"200N", 5.3, 1.5}, {"200N", 5.1, 2}}},
      {{{"300N", Value(), 1}, {"300N", 0.5, 1}, {"300N", 1.0, 2}, {"x' OR '1'='1", 1.0, 3}}},
      {{{"500N", 5.0, db::kNullCoord, 0},
        {"100E", 10.02, 3.5},
        {"100e", 30.0, 4},
        {"10n", 0.5, 2}}},
      // 10 moves to 10.6, which then lies within 1 of 11.5.
      {{{"700N", 10.0, 1}, {"700N", 10.6, 2}, {"700N", 11.5, 3}, {"", 3.0, 2}}},
      {{{"700N", 20.0, 1}, {"800N", 1.0, 1}, {"800N", 2.0, 2}, {"", 3.0, 1}}},
  };
  const auto make_stations = [&](bool from_readings) {
    db().Execute("DELETE FROM [Stations Table]");
    db().Execute("DELETE FROM [Readings Data Table]");
    add_station(4, "100N", 10, 10, 100, 1010, 2100, 50);
    add_station(8, "300N", 0, 0, 300, 1000, 2300, 51);
    add_station(2, "10N", 0, 0, 10, 1000, 2010, 52);
    add_row("Stations Table", {Value(5), Value(), 10.0, 10.0, 0.0, 1010.0, 2000.0, 53.0});
    add_row("Stations Table", {Value(6), "100N", Value(), 0.0, 0.0, 0.0, 0.0, 54.0});
    for (const Reading& r : readings) {
      std::vector<Value> values{Value(1)};
      for (const Electrode& e : r) {
        const double station = e.station.is_null() ? 0 : e.station.as_double();
        for (const Value& v :
             {e.line, e.station, Value(station), Value(100.0), Value(station + e.map_offset),
              Value(100 + e.map_offset), Value(e.elevation)})
          values.push_back(v);
      }
      std::string sql = "INSERT INTO [Readings Data Table] (Owner";
      for (const char* e : {"C1", "C2", "P1", "P2"}) {
        const std::string line = std::string(e) == "C1"   ? "TxLine"
                                 : std::string(e) == "C2" ? "Tx2Line"
                                 : std::string(e) == "P1" ? "RxLine"
                                                          : "Rx2Line";
        sql +=
            "," + line + "," + e + "," + e + "X," + e + "Y,Map" + e + "X,Map" + e + "Y," + e + "Z";
      }
      sql += ") VALUES (?";
      for (std::size_t i = 1; i < values.size(); ++i) sql += ",?";
      db().Execute(sql + ")", values);
    }
    if (from_readings) {
      add_stations_from_readings();
    } else {
      const char* electrodes[][2] = {
          {"TxLine", "C1"}, {"Tx2Line", "C2"}, {"RxLine", "P1"}, {"Rx2Line", "P2"}};
      for (const auto& [line, e] : electrodes) {
        const std::string station(e);
        auto rs = db().OpenRecordset("SELECT DISTINCT " + std::string(line) + "," + station + "," +
                                     station + "X," + station + "Y,Map" + station + "X,Map" +
                                     station + "Y," + station + "Z FROM [Readings Data Table] " +
                                     "ORDER BY " + line + "," + station);
        for (; !rs.IsEOF(); rs.MoveNext()) {
          if (rs.Fields(1).is_null()) continue;
          double v[6];
          for (int i = 0; i < 6; ++i) v[i] = rs.Fields(i + 1).value().as_double();
          geometry::add_new_local_map_station(rs.Fields(0).value().as_text(), v[0], v[1], v[2],
                                              v[3], v[4], v[5]);
        }
      }
    }
    std::vector<std::string> stored;
    auto rs = db().OpenRecordset(
        "SELECT ID, SurveyLine, Station, LocalX, LocalY, MapX, MapY, Elevation FROM "
        "[Stations Table] ORDER BY rowid");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      std::string row;
      for (int i = 0; i < 8; ++i)
        row += (rs.Fields(i).is_null() ? "<null>" : rs.Fields(i).value().as_text()) + "|";
      stored.push_back(row);
    }
    return std::tuple{numbers(), lines(), stored};
  };
  const auto one_by_one = make_stations(false);
  const auto from_readings = make_stations(true);
  EXPECT_EQ(std::get<0>(from_readings), std::get<0>(one_by_one));
  EXPECT_EQ(std::get<1>(from_readings), std::get<1>(one_by_one));
  EXPECT_EQ(std::get<2>(from_readings), std::get<2>(one_by_one));
  // What the rule gives: the stored 10 of line 100N took 10.04 and its new elevation, the
  // line 100E has rows of its own, and the position within 1 of its local one adds nothing.
  const std::vector<std::vector<double>>& rows = std::get<0>(from_readings);
  const std::vector<std::string>& labels = std::get<1>(from_readings);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[1][0], 4);
  EXPECT_EQ(rows[1][1], 10.04);
  EXPECT_EQ(rows[1][6], 12);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "100E"), labels.end());
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "500N"), labels.end());
  EXPECT_EQ(std::count(labels.begin(), labels.end(), ""), 1);
}

}  // namespace
}  // namespace orvex::dbmaint

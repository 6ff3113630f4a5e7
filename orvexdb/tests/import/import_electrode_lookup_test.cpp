// Placing imported electrodes: coded stations looked up in the station table, the four
// stations from one Tx and one Rx station, and the electrode-location index built from
// reading rows or location-table rows.
#include "../support/survey_db_test_support.h"

#include "db/readings/electrode_location_index.h"
#include "db/readings/reading_records_state.h"
#include "import/completion/electrode_lookup.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/store/location_lookup_list.h"

#include "dao/layer_state.h"
#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using kestrine::dao::Value;

class ElectrodeLookupTest : public db::testing::SurveyDbTest {
 protected:
  void add_station(double local_y, double local_x, double map_x, double map_y) {
    db().Execute(
        "INSERT INTO [Stations Table] (ID, SurveyLine, Station, LocalX, LocalY, MapX, MapY) "
        "VALUES (?, 'L', ?, ?, ?, ?, ?)",
        {Value(++stations_), Value(local_x), Value(local_x), Value(local_y), Value(map_x),
         Value(map_y)});
  }
  int32_t stations_ = 0;
};

ImportElectrode coded(double station) {
  ImportElectrode e;
  e.Station = station;
  return e;
}

TEST_F(ElectrodeLookupTest, CodedStationsAreFoundDirectlyOrShifted) {
  import_options().import_das_divisor = {100, 10};
  add_station(122, 145, 5000, 6000);  // C1 12345 only on the first retry
  add_station(7, 8, 7100, 7200);      // C2 708 at once
  ImportElectrode c1 = coded(12345), c2 = coded(708);
  int32_t status = 9;
  lookup_electrode_map_location(0, c1, c2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(c1.LineNumber, 122);  // the code stays 122 x 100 + 145
  EXPECT_EQ(c1.X, 145);
  EXPECT_EQ(c1.Station, 145);
  EXPECT_EQ(c1.Line, "122N");
  EXPECT_EQ(c1.MapX, 5000);
  EXPECT_EQ(c1.MapY, 6000);
  EXPECT_EQ(c2.Line, "7N");
  EXPECT_EQ(c2.Station, 8);
  EXPECT_EQ(c2.MapX, 7100);
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "ABS(LocalY - 7.0) <1 AND ABS(LocalX - 8.0) <1");
  EXPECT_TRUE(prompt_->texts().empty());
}

// A station with a decimal is looked up at its decimal under a comma-decimal locale
// too: 8.6, not 8, which would find the station at 7.5 first.
class CommaLocaleElectrodeLookup : public ElectrodeLookupTest {};

TEST_F(CommaLocaleElectrodeLookup, AStationWithADecimalIsFoundAtItsDecimal) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  import_options().import_das_divisor = {100, 10};
  add_station(7, 7.5, 1, 1);
  add_station(7, 8.6, 7100, 7200);
  add_station(12, 3, 5000, 6000);
  ImportElectrode c1 = coded(1203), c2 = coded(708.6);
  int32_t status = 9;
  lookup_electrode_map_location(0, c1, c2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(c2.MapX, 7100);
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "ABS(LocalY - 7.0) <1 AND ABS(LocalX - 8.6) <1");
}

TEST_F(ElectrodeLookupTest, ReceiverPairUsesItsOwnDivisor) {
  import_options().import_das_divisor = {100, 10};
  add_station(12, 3, 1, 2);
  add_station(4, 5, 3, 4);
  ImportElectrode p1 = coded(123), p2 = coded(45);
  int32_t status = 9;
  lookup_electrode_map_location(1, p1, p2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(p1.Line, "12N");
  EXPECT_EQ(p2.Station, 5);
}

TEST_F(ElectrodeLookupTest, MissingStationFailsAfterTheRetries) {
  import_options().import_das_divisor = {100, 10};
  add_station(123 - 11, 45 + 11 * 100, 1, 1);  // the eleventh shift is not tried
  ImportElectrode c1 = coded(12345), c2 = coded(12345);
  int32_t status = 9;
  lookup_electrode_map_location(0, c1, c2, status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Lookup failed for C1 electrode: 123 / 45"});
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "ABS(LocalY - 113.0) <1 AND ABS(LocalX - 1045.0) <1");
}

TEST_F(ElectrodeLookupTest, ArrayElectrodePositionsByConvention) {
  struct Case {
    int32_t convention;
    int32_t survey_type;
    double t, r;
    double c1, c2, p1, p2;
  };
  const double a = 50;
  const Case cases[] = {
      {0, 1, 100, 300, 100, 150, 300, 350}, {-1, 1, 100, 300, 100, 150, 300, 350},
      {1, 1, 100, 300, 75, 125, 275, 325},  {2, 1, 100, 300, 50, 100, 250, 300},
      {3, 1, 100, 300, 50, 100, 300, 350},  {3, 1, 300, 100, 300, 350, 50, 100},
      {4, 1, 300, 100, 250, 300, 50, 100},  {4, 1, 100, 300, 50, 100, 300, 350},
      {5, 1, 300, 100, 250, 300, 100, 150}, {5, 1, 100, 300, 100, 150, 250, 300},
      {3, 2, 100, 300, 100, 100, 300, 350}, {1, 3, 100, 300, 100, 100, 275, 325},
      {6, 1, 100, 300, -1, -2, -3, -4},
  };
  for (const Case& c : cases) {
    import_options().import_coord_convention = c.convention;
    db::current_reading().SurveyType = c.survey_type;
    ImportState& s = import_state();
    s.import_tx_dipole.ElectrodeA.Station = -1;
    s.import_tx_dipole.ElectrodeB.Station = -2;
    s.import_rx_dipole.ElectrodeA.Station = -3;
    s.import_rx_dipole.ElectrodeB.Station = -4;
    set_array_electrode_positions(c.t, c.r, a);
    EXPECT_EQ(s.import_tx_dipole.ElectrodeA.Station, c.c1) << c.convention << " " << c.t;
    EXPECT_EQ(s.import_tx_dipole.ElectrodeB.Station, c.c2) << c.convention << " " << c.t;
    EXPECT_EQ(s.import_rx_dipole.ElectrodeA.Station, c.p1) << c.convention << " " << c.t;
    EXPECT_EQ(s.import_rx_dipole.ElectrodeB.Station, c.p2) << c.convention << " " << c.t;
  }
}

// ---- location index -------------------------------------------------------------------

class LocationListTest : public db::testing::SurveyDbTest {
 protected:
  struct Row {
    std::array<double, 8> xy{};
    std::array<std::string, 4> lines{"100N", "100N", "100N", "100N"};
    std::array<double, 4> stations{};
    int32_t owner = 3;
  };
  static Row row(std::array<double, 8> xy, std::array<double, 4> stations = {},
                 std::array<std::string, 4> lines = {"100N", "100N", "100N", "100N"}) {
    Row r;
    r.xy = xy;
    r.stations = stations;
    r.lines = std::move(lines);
    return r;
  }
  void add(const Row& r) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, C1X, C1Y, C2X, C2Y, P1X, P1Y, P2X, P2Y, "
        "TxLine, Tx2Line, RxLine, Rx2Line, C1, C2, P1, P2, Component) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' Ex ')",
        {Value(r.owner), Value(r.xy[0]), Value(r.xy[1]), Value(r.xy[2]), Value(r.xy[3]),
         Value(r.xy[4]), Value(r.xy[5]), Value(r.xy[6]), Value(r.xy[7]), Value(r.lines[0]),
         Value(r.lines[1]), Value(r.lines[2]), Value(r.lines[3]), Value(r.stations[0]),
         Value(r.stations[1]), Value(r.stations[2]), Value(r.stations[3])});
  }
  kestrine::dao::Recordset readings() {
    return db().OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY ReadingID",
                              kestrine::dao::RecordsetType::Dynaset);
  }
  static LocationListSource reading_source() {
    LocationListSource s;
    s.key_column = "ReadingID";
    s.second_key_column = "Owner";
    s.read_components = true;
    s.array_type_name = "Dipole-Dipole";
    return s;
  }
  int32_t build(const LocationListSource& source) {
    auto rs = readings();
    int32_t status = 0;
    build_location_lookup_list(rs, source, index_, status);
    return status;
  }
  db::ElectrodeLocationIndex index_;
};

TEST_F(LocationListTest, EmptySourceGivesAnEmptyIndex) {
  index_.entry_count = 4;
  EXPECT_EQ(build(reading_source()), 0);
  EXPECT_EQ(index_.entry_count, 0);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(LocationListTest, OneReadingIsAValidIndex) {
  add(row({1, 2, 3, 4, 5, 6, 7, 8}, {12.5, 13.5, -2.5, 7}));
  EXPECT_EQ(build(reading_source()), 0);
  ASSERT_EQ(index_.entry_count, 1);
  EXPECT_EQ(index_.coordinate_order[1], 1);
  EXPECT_EQ(index_.line_order[1], 1);
  EXPECT_EQ(index_.owner_ids[1], 3);
  EXPECT_EQ(index_.components[1], "Ex");
  EXPECT_EQ(index_.electrode_positions[1], (std::array<double, 4>{12, 14, -2, 7}));
  EXPECT_EQ(index_.electrode_coordinates[1], (std::array<double, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(LocationListTest, OneRowLocationTableIsIncomplete) {
  add(row({1, 2, 3, 4, 5, 6, 7, 8}));
  LocationListSource s = reading_source();
  s.location_table = true;
  EXPECT_EQ(build(s), -1);
  EXPECT_EQ(index_.entry_count, 0);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{
                                  "The specified location lookup table appears to be incomplete"});
}

TEST_F(LocationListTest, TwoRowsInBothOrders) {
  add(row({10, 0, 20, 0, 30, 0, 40, 0}, {}, {"200N", "100N", "200N", "100N"}));
  add(row({5, 0, 20, 0, 30, 0, 40, 0}));
  LocationListSource s = reading_source();
  s.second_key_column.clear();
  s.read_components = false;
  EXPECT_EQ(build(s), 0);
  ASSERT_EQ(index_.entry_count, 2);
  EXPECT_EQ(index_.coordinate_order[1], 2);
  EXPECT_EQ(index_.coordinate_order[2], 1);
  EXPECT_EQ(index_.line_order[1], 2);
  EXPECT_EQ(index_.line_order[2], 1);
  EXPECT_EQ(index_.owner_ids[1], 0);
  EXPECT_EQ(index_.components[1], "");
  // The reading store finds them again through the index.
  EXPECT_EQ(index_.reading_ids[index_.coordinate_order[db::find_location_by_coordinates(
                index_, {5, 0, 20, 0, 30, 0, 40, 0})]],
            index_.reading_ids[2]);
}

TEST_F(LocationListTest, PoleElectrodesAreSubstitutedForTheGivenArrayType) {
  add(row({1, 2, 3, 4, 5, 6, 7, 8}, {10, 20, 30, 40}, {"T1", "T2", "R1", "R2"}));
  add(row({2, 2, 3, 4, 5, 6, 7, 8}));
  LocationListSource s = reading_source();
  s.array_type_name = "Pole-Pole";
  s.tx_infinite = -1;
  s.fixed_rx_electrode = 1;
  db::current_reading().ArrayTypeName = "Dipole-Dipole";  // never consulted
  EXPECT_EQ(build(s), 0);
  EXPECT_EQ(index_.electrode_coordinates[1], (std::array<double, 8>{1, 2, 1, 2, 5, 6, 5, 6}));
  EXPECT_EQ(index_.line_names[1], (std::array<std::string, 4>{"T1", "T1", "R1", "R1"}));
  EXPECT_EQ(index_.electrode_positions[1], (std::array<double, 4>{10, 10, 30, 30}));
  // Another array type keeps every electrode.
  s.array_type_name = "Dipole-Dipole";
  EXPECT_EQ(build(s), 0);
  EXPECT_EQ(index_.electrode_coordinates[1], (std::array<double, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(index_.line_names[1], (std::array<std::string, 4>{"T1", "T2", "R1", "R2"}));
}

TEST_F(LocationListTest, NullKeyIsReported) {
  add(row({1, 2, 3, 4, 5, 6, 7, 8}));
  add(row({1, 2, 3, 4, 5, 6, 7, 8}));
  db().Execute(
      "UPDATE [Readings Data Table] SET Owner = NULL WHERE ReadingID = "
      "(SELECT MAX(ReadingID) FROM [Readings Data Table])");
  EXPECT_EQ(build(reading_source()), -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_TRUE(prompt_->texts()[0].starts_with(
      "An error occurred while building the location lookup list: "));
  EXPECT_EQ(index_.entry_count, 1);  // the entries in both orders
}

// The orders of the one-at-a-time insertion, written out from its definition.
void reference_orders(const db::ElectrodeLocationIndex& index, std::vector<int32_t>& by_coords,
                      std::vector<int32_t>& by_lines) {
  const int32_t n = index.entry_count;
  by_coords.assign(static_cast<size_t>(n) + 1, 0);
  by_lines.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t k = 1; k <= n; ++k) {
    by_coords[k] = k;
    for (int32_t m = k - 1;
         m >= 1 && db::precedes_by_coordinates(index, by_coords[m], by_coords[m + 1], 0.1); --m)
      std::swap(by_coords[m], by_coords[m + 1]);
    by_lines[k] = k;
    for (int32_t m = k - 1; m >= 1 && db::precedes_by_lines(index, by_lines[m], k); --m) {
      by_lines[m + 1] = by_lines[m];
      by_lines[m] = k;
    }
  }
}

TEST_F(LocationListTest, OrdersMatchTheInsertionOnRandomRowsWithNearTies) {
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> coarse(0, 9);
  std::uniform_real_distribution<double> jitter(-0.08, 0.08);
  std::vector<std::string> lines = {"100N", "200N", "100S"};
  db().BeginTrans();
  for (int i = 0; i < 1000; ++i) {
    Row r = row({coarse(random) * 0.1 + jitter(random), coarse(random) + jitter(random),
                 coarse(random) + 0.0, 0, coarse(random) * 0.05, 0, 1, 1});
    r.lines[0] = lines[static_cast<size_t>(coarse(random)) % 3];
    r.lines[2] = lines[static_cast<size_t>(coarse(random)) % 3];
    r.stations[0] = coarse(random);
    r.stations[2] = coarse(random) + 0.5;
    add(r);
  }
  db().CommitTrans();
  EXPECT_EQ(build(reading_source()), 0);
  ASSERT_EQ(index_.entry_count, 1000);
  std::vector<int32_t> by_coords, by_lines;
  reference_orders(index_, by_coords, by_lines);
  for (int32_t p = 1; p <= 1000; ++p) {
    ASSERT_EQ(index_.coordinate_order[p], by_coords[p]) << p;
    ASSERT_EQ(index_.line_order[p], by_lines[p]) << p;
  }
}

}  // namespace
}  // namespace orvex::import

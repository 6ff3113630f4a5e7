// The optional drillhole and CSEM tables, the drillhole list and the placing of downhole
// electrodes along their holes.
#include "../support/location_test_support.h"

#include "dbmaint/drillholes/drillhole_electrodes.h"
#include "dbmaint/drillholes/drillhole_list.h"
#include "dbmaint/locations/location_state.h"
#include "dbmaint/optional_tables.h"

#include <string>
#include <vector>

namespace orvex::dbmaint::testing {
namespace {

using Row = std::vector<std::pair<std::string, Value>>;

class DrillholeTest : public LocationTest {
 protected:
  void collar(const std::string& hole, double map_x, double map_y, float rl, float azimuth,
              float dip, double number = 1) {
    db().Execute(
        "INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y, RL, MapX, MapY, EOH, Azimuth, "
        "Dip) VALUES (?, ?, 0, 0, ?, ?, ?, 100, ?, ?)",
        {Value(hole), Value(number), Value(rl), Value(map_x), Value(map_y), Value(azimuth),
         Value(dip)});
    survey().drillhole_collars.rs.Requery();
  }
  void electrode(const std::string& hole, double station, double depth, Row xyz = {}) {
    Row row = {{"HoleID", Value(hole)}, {"Station", Value(station)}, {"Depth", Value(depth)}};
    row.insert(row.end(), xyz.begin(), xyz.end());
    insert_row("Drillhole Electrodes", row);
    survey().drillhole_electrodes.rs.Requery();
  }
  Value electrode_column(int32_t id, const std::string& name) {
    return cell("Drillhole Electrodes", "ID", id, name);
  }
  int32_t downhole_reading(const std::string& line, double c1, Row extra = {}) {
    Row row = {{"TxLine", Value(line)}, {"C1", Value(c1)}, {"C1ElectrodeID", Value(0)}};
    row.insert(row.end(), extra.begin(), extra.end());
    return reading(row);
  }
  void make_drillhole_tables() {
    create_drillhole_collars_table();
    create_drillhole_electrodes_table();
  }
};

TEST_F(DrillholeTest, TableMakersCreateTheirTableOnceAndOpenItsRecordset) {
  struct Maker {
    const char* table;
    void (*make)();
    db::TableRecordset db::SurveyDatabase::*recordset;
  };
  for (const Maker& m : {Maker{"Drillhole Collars", create_drillhole_collars_table,
                               &db::SurveyDatabase::drillhole_collars},
                         Maker{"Drillhole Electrodes", create_drillhole_electrodes_table,
                               &db::SurveyDatabase::drillhole_electrodes},
                         Maker{"CSEM Electrode Locations", create_csem_locations_table,
                               &db::SurveyDatabase::csem_electrodes}}) {
    SCOPED_TRACE(m.table);
    EXPECT_FALSE(file_has_table(m.table));
    m.make();
    EXPECT_TRUE(file_has_table(m.table));
    EXPECT_TRUE((survey().*m.recordset).open);
    db().Execute(std::string("INSERT INTO [") + m.table + "] (ID) VALUES (7)");
    m.make();  // a second call leaves the table and its rows alone
    EXPECT_EQ(row_count(m.table), 1);
  }
  const std::string add =
      "INSERT INTO [CSEM Electrode Locations] (Electrode, UNIXTime, X) VALUES ('Tx1', 100, 1)";
  db().Execute(add);
  EXPECT_THROW(db().Execute(add), kestrine::dao::Error);
}

TEST_F(DrillholeTest, TheListHoldsEachCollarOnceWhateverTheLetterCaseOfTheLines) {
  make_drillhole_tables();
  collar("DH1", 0, 0, 120.5f, 0, 90, 2.5);
  collar("DH2", 0, 0, 98, 0, 90, 3.5);
  load_drillhole_list(1);
  DrillholeList& list = location_state().drillholes;
  EXPECT_EQ(list.Count, 2);
  EXPECT_EQ(list.Capacity, 32);
  EXPECT_EQ(list.hole(1).HoleID, "DH1");
  EXPECT_EQ(list.hole(1).HoleNumber, 2);  // halves to even
  EXPECT_EQ(list.hole(2).HoleNumber, 4);
  EXPECT_EQ(list.hole(1).HoleNumberText, "2.5");
  EXPECT_EQ(list.HighestCollarRL, 120.5f);
  EXPECT_EQ(list.HolesInUse, -1);

  // Readings on "abc", "DH1" and "ABC" with one collar "Abc": one hole.
  db().Execute("DELETE * FROM [Drillhole Collars]");
  collar("Abc", 0, 0, 10, 0, 90);
  for (const char* line : {"abc", "DH1", "ABC", "Surface"}) downhole_reading(line, 1);
  load_drillhole_list(0);
  EXPECT_EQ(list.Count, 1);
  EXPECT_EQ(list.hole(1).HoleID, "Abc");

  db().Execute("DELETE * FROM [Drillhole Collars]");
  survey().drillhole_collars.rs.Requery();
  load_drillhole_list(1);
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.HighestCollarRL, 0);
}

TEST_F(DrillholeTest, FindingAHoleUsesTheCallersCacheAndExactNames) {
  make_drillhole_tables();
  collar("DH1", 0, 0, 1, 0, 90);
  collar("DH2", 0, 0, 1, 0, 90);
  load_drillhole_list(1);
  struct Case {
    const char* name;
    std::string last_name;
    int32_t last_index;
    int32_t expected;
  };
  for (const Case& c :
       {Case{"DH2", "DH2", 1, 1},  // the cache stands: no search
        Case{"DH2", "DH2", -1, 2}, Case{"DH1", "DH2", 2, 1}, Case{"dh1", "", -1, -1}}) {
    SCOPED_TRACE(c.name);
    std::string last_name = c.last_name;
    int32_t last_index = c.last_index;
    find_drillhole_index(c.name, last_name, last_index);
    EXPECT_EQ(last_index, c.expected);
  }
}

TEST_F(DrillholeTest, PreparingAnExportNeedsTheCollarsAndHolesForACrossHoleSetUp) {
  int16_t result = 5;
  setup_drillholes_for_output(1, result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(location_state().drillholes.Count, 0);
  EXPECT_TRUE(prompt_->texts().empty());

  make_drillhole_tables();
  location_state().crosshole_inversion_option = 1;
  DrillholeList& list = location_state().drillholes;
  setup_drillholes_for_output(1, list.HolesInUse);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"There are not enough drillholes defines to generate the "
                                     "required output"});
  EXPECT_EQ(list.HolesInUse, -1);  // as the load left it

  collar("DH1", 0, 0, 1, 0, 90);
  setup_drillholes_for_output(1, result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(list.Count, 1);
}

TEST_F(DrillholeTest, ElectrodesArePlacedAlongTheirHolesAndIntoTheReadings) {
  make_drillhole_tables();
  collar("DH1", 1000, 2000, 300, 0, 90);  // vertical
  collar("DH2", 500, 600, 50, 90, 0);     // horizontal, towards map east
  collar("O'Hara", 10, 20, 5, 0, 90);     // a name that needs quoting
  electrode("DH1", 12.26, -25);
  electrode("DH2", 3, 10, {{"X", Value(1.0)}, {"Y", Value(2.0)}});  // Z Null: all rewritten
  electrode("O'Hara", 1, 4);
  const int32_t vertical = downhole_reading("DH1", 12.26);
  const int32_t horizontal = downhole_reading("dh2", 3, {{"C1ElectrodeID", Value()}});
  const int32_t quoted = downhole_reading("O'Hara", 1);
  const int32_t surface = downhole_reading("DH1", 13, {{"C1Depth", Value(7.0)}});
  assign_drillhole_electrodes();

  EXPECT_EQ(electrode_column(1, "X").as_double(), 1000);
  EXPECT_NEAR(electrode_column(1, "Y").as_double(), 2000, 1e-5);
  EXPECT_EQ(electrode_column(1, "Z").as_double(), 275);
  EXPECT_EQ(number(vertical, "C1Depth"), 25.0);
  EXPECT_EQ(number(vertical, "MapC1X"), 1000.0);
  EXPECT_EQ(number(vertical, "MapC1Y"), 2000.0);
  EXPECT_EQ(number(vertical, "C1ElectrodeID"), 1);

  EXPECT_EQ(electrode_column(2, "X").as_double(), 510);
  EXPECT_NEAR(electrode_column(2, "Y").as_double(), 600, 1e-6);
  EXPECT_EQ(electrode_column(2, "Z").as_double(), 50);
  EXPECT_EQ(number(horizontal, "C1Depth"), 0);
  EXPECT_EQ(number(horizontal, "MapC1X"), 510);
  EXPECT_EQ(number(horizontal, "C1ElectrodeID"), 2);

  EXPECT_EQ(number(quoted, "C1ElectrodeID"), 3);
  EXPECT_EQ(number(quoted, "C1Depth"), 4);
  EXPECT_EQ(number(surface, "C1ElectrodeID"), 0);
  EXPECT_EQ(number(surface, "C1Depth"), 7);
}

TEST_F(DrillholeTest, AHoleWithoutACollarSkipsOnlyItsOwnRows) {
  make_drillhole_tables();
  collar("A", 100, 100, 10, 0, 90);
  electrode("A", 1, 1);
  electrode("B", 1, 1);
  electrode("B", 2, 2);
  electrode("A", 2, 2);
  assign_drillhole_electrodes();
  EXPECT_EQ(electrode_column(1, "Z").as_double(), 9);  // collar RL 10, 1 down
  EXPECT_EQ(electrode_column(4, "Z").as_double(), 8);  // hole A again after B
  for (int32_t id : {2, 3}) EXPECT_TRUE(electrode_column(id, "Z").is_null()) << id;
}

TEST_F(DrillholeTest, NullElectrodeIdsBecomeZeroWithoutTheDrillholeTables) {
  const int32_t r = reading({{"C1ElectrodeID", Value()},
                             {"C2ElectrodeID", Value()},
                             {"P1ElectrodeID", Value(5)},
                             {"P2ElectrodeID", Value()}});
  assign_drillhole_electrodes();
  for (const char* c : {"C1ElectrodeID", "C2ElectrodeID", "P2ElectrodeID"})
    EXPECT_EQ(number(r, c), 0) << c;
  EXPECT_EQ(number(r, "P1ElectrodeID"), 5);
}

}  // namespace
}  // namespace orvex::dbmaint::testing

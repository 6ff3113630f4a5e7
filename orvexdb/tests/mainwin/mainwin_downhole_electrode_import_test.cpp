// "Downhole Electrodes": the header checks, the electrode rows keyed by hole and station,
// the depth and electrode ID written into the readings of each end, hole names that
// stay values, and the working copy of the node on display rebuilt after the run.
#include "drillhole_import_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "mainwin/drillholes/downhole_electrode_import.h"
#include "processing/nodes/working_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orvex::mainwin::testing {
namespace {

constexpr const char* kElectrodeFormat = "The specified file does not have the correct format";

TEST(DownholeElectrodeHeader, NeedsAHoleOrLineAStationAndADepth) {
  struct Case {
    const char* header;
    bool accepted, coordinates;
  };
  for (const Case& c :
       {Case{"Hole,Station,Depth", true, false}, Case{"line station depth x y z", true, true},
        Case{"HOLE STATION DEPTH X Y", true, false}, Case{"HOLE STATION X Y Z", false, true},
        Case{"STATION DEPTH", false, false}, Case{"HOLE DEPTH", false, false},
        Case{"", false, false}}) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(is_downhole_electrode_header(c.header), c.accepted);
    EXPECT_EQ(downhole_header_has_coordinates(c.header), c.coordinates);
  }
}

class DownholeElectrodeImportTest : public DrillholeImportTest {
 protected:
  double electrode_value(const std::string& hole, double station, const std::string& column) {
    return value_where("Drillhole Electrodes", column, "HoleID = ? AND ABS(Station - ?) < 0.001",
                       {Value(hole), Value(station)})
        .as_double();
  }
  // A reading not yet marked downhole, with the given columns.
  int32_t surface_reading(std::vector<std::pair<std::string, Value>> columns) {
    columns.emplace_back("DownholeDataType", Value(0));
    return reading(columns);
  }
};

TEST_F(DownholeElectrodeImportTest, AHeaderWithoutDepthWritesNothing) {
  const int32_t r = surface_reading({{"TxLine", Value("DH1")}, {"C1", Value(3.0)}});
  const std::filesystem::path before = start_elsewhere();
  choose_file("no_depth.csv", "HOLE,STATION,X,Y,Z\nDH1, 3.4, 12.345, 1, 2, 3\n");
  menu_import_downhole_electrodes();
  EXPECT_EQ(shown(), std::vector<std::string>{kElectrodeFormat});
  EXPECT_EQ(row_count("Drillhole Electrodes"), 0);
  EXPECT_TRUE(audit_rows().empty());
  EXPECT_EQ(number(r, "DownholeDataType"), 0);
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(DownholeElectrodeImportTest, EachEndOfTheHoleAndStationGetsDepthAndElectrode) {
  struct End {
    const char* line;
    const char* station;
  };
  const End ends[] = {{"TxLine", "C1"}, {"Tx2Line", "C2"}, {"RxLine", "P1"}, {"Rx2Line", "P2"}};
  std::vector<int32_t> matching, others;
  for (const End& e : ends) {
    matching.push_back(surface_reading({{e.line, Value("DH1")}, {e.station, Value(3.0)}}));
    others.push_back(surface_reading({{e.line, Value("DH2")}, {e.station, Value(3.0)}}));
    others.push_back(surface_reading({{e.line, Value("DH1")}, {e.station, Value(4.0)}}));
  }
  const std::filesystem::path before = start_elsewhere();
  const std::string file =
      choose_file("electrodes.csv", "Hole,Station,Depth\nDH1, 3.4, 12.345\nDH1, 9, 40\n");
  menu_import_downhole_electrodes();

  // A station no reading uses still gets its row.
  EXPECT_EQ(row_count("Drillhole Electrodes"), 2);
  const int32_t id = static_cast<int32_t>(electrode_value("DH1", 3.4, "ID"));
  EXPECT_EQ(electrode_value("DH1", 3.4, "Depth"), 12.345);
  EXPECT_EQ(electrode_value("DH1", 3.4, "HoleNumber"), 0);
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(ends[k].station);
    const std::string c = ends[k].station;
    EXPECT_DOUBLE_EQ(number(matching[k], c + "Depth"), 12.3);
    EXPECT_EQ(number(matching[k], c + "electrodeID"), id);
    EXPECT_EQ(number(matching[k], "DownholeDataType"), 1);
  }
  for (const int32_t r : others) EXPECT_EQ(number(r, "DownholeDataType"), 0);
  EXPECT_EQ(audit_rows(),
            (std::vector<std::pair<std::string, std::string>>{
                {"Readings Data Table", "Downhole electrode locations imported from: " + file}}));
  EXPECT_EQ(shown(), std::vector<std::string>{"Electrode import complete"});
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(DownholeElectrodeImportTest, HoleNamesReachTheReadingsAsValues) {
  // An apostrophe in a name, and a name that reads as SQL, only ever match themselves.
  const int32_t quoted = surface_reading({{"TxLine", Value("O'Brien 1")}, {"C1", Value(2.0)}});
  const int32_t crafted = surface_reading({{"RxLine", Value("X' OR '1'='1")}, {"P1", Value(2.0)}});
  const int32_t bystander = surface_reading({{"TxLine", Value("DH5")}, {"C1", Value(2.0)}});
  choose_file("names.csv", "HOLE STATION DEPTH\n\"O'Brien 1\" 2 15\n\"X' OR '1'='1\" 2 25\n");
  menu_import_downhole_electrodes();
  EXPECT_EQ(shown(), std::vector<std::string>{"Electrode import complete"});
  EXPECT_EQ(number(quoted, "C1Depth"), 15);
  EXPECT_EQ(number(crafted, "P1Depth"), 25);
  EXPECT_EQ(number(bystander, "DownholeDataType"), 0);
  EXPECT_EQ(electrode_value("O'Brien 1", 2, "Depth"), 15);
}

TEST_F(DownholeElectrodeImportTest, ARerunUpdatesTheRowsAndKeepsCoordinatesItLacks) {
  choose_file("xyz.csv", "HOLE STATION DEPTH X Y Z\nDH1 3.4 10 1 2 3\n");
  menu_import_downhole_electrodes();
  const double id = electrode_value("DH1", 3.4, "ID");
  choose_file("no_z.csv", "HOLE STATION DEPTH X Y\nDH1 3.40 20 7 8 9\n");
  menu_import_downhole_electrodes();
  EXPECT_EQ(row_count("Drillhole Electrodes"), 1);
  EXPECT_EQ(electrode_value("DH1", 3.4, "ID"), id);
  EXPECT_EQ(electrode_value("DH1", 3.4, "Depth"), 20);
  EXPECT_EQ(electrode_value("DH1", 3.4, "X"), 1);
  EXPECT_EQ(electrode_value("DH1", 3.4, "Y"), 2);
  EXPECT_EQ(electrode_value("DH1", 3.4, "Z"), 3);
}

TEST_F(DownholeElectrodeImportTest, TheNodeOnDisplayGetsItsCopyBackWithTheUpdates) {
  const int32_t node = add_node("Line 1");
  const int32_t r =
      surface_reading({{"Owner", Value(node)}, {"TxLine", Value("DH1")}, {"C1", Value(3.0)}});
  processing::create_current_reading_table(node);
  choose_file("copy.csv", "HOLE STATION DEPTH\nDH1 3 33\n");
  menu_import_downhole_electrodes();
  EXPECT_EQ(db::current_reading_dataset().node_id, node);
  auto copy =
      db().OpenRecordset("SELECT C1Depth FROM [CurReading] WHERE ReadingID = ?", {Value(r)});
  ASSERT_FALSE(copy.IsEOF());
  EXPECT_EQ(copy.Fields(0).value().as_double(), 33);
}

}  // namespace
}  // namespace orvex::mainwin::testing

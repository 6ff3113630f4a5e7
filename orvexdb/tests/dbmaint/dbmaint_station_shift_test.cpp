// Shifting electrodes by a local offset: the new label, line number and station, the
// reading columns that change and the station rows that go along.
#include "../support/dbmaint_stations_test_support.h"

#include "db/readings/reading_record.h"
#include "dbmaint/locations/station_shift.h"

#include <map>
#include <string>

namespace orvex::dbmaint {
namespace {

using kestrine::dao::Value;
using testing::StationTablesTest;

TEST(ShiftedStation, NewLabelLineNumberStationAndPosition) {
  struct Case {
    const char* line;
    double station, dx, dy;
    const char* new_line;
    double line_number, new_station, x, y;
  } cases[] = {
      {"100N", 250, 10, -150, "50S", -50, 260, 260, -50},
      {"100E", 40, 12.5, 0, "112.50E", 112.5, 40, 112.5, 40},
      {"20W", 5, 30, 0, "10E", 10, 5, 10, 5},
      {"300", 20, -50, 0, "250", 250, 20, 250, 20},
      {"100.0N", 250, 5, 0, "100N", 100, 255, 255, 100},
      {"100n", 250, 0, 0.004, "100N", 100.004, 250, 250, 100.004},
      // The line through the origin keeps its family letter.
      {"100S", 10, 0, 100, "0N", 0, 10, 10, 0},
      {"20W", 5, 20, 0, "0E", 0, 5, 0, 5},
      // Without a letter the sign tells the side.
      {"300", 20, -500, 0, "-200", -200, 20, -200, 20},
      {"-300", 20, 100, 0, "-200", -200, 20, -200, 20},
  };
  for (const Case& c : cases) {
    const ShiftedStation s = shifted_station(c.line, c.station, c.dx, c.dy);
    EXPECT_EQ(s.line, c.new_line) << c.line;
    EXPECT_DOUBLE_EQ(s.line_number, c.line_number) << c.line;
    EXPECT_DOUBLE_EQ(s.station, c.new_station) << c.line;
    EXPECT_DOUBLE_EQ(s.local_x, c.x) << c.line;
    EXPECT_DOUBLE_EQ(s.local_y, c.y) << c.line;
  }
}

class StationShiftTest : public StationTablesTest {
 protected:
  // A reading of line 100N with C1, C2, P1 and P2 at stations 10, 20, 30 and 40 and
  // local positions that disagree with them.
  int32_t add_reading(const Value& p2 = 40.0) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, TxLine, TxLineNumber, Tx2Line, Tx2LineNumber, "
        "RxLine, RxLineNumber, Rx2Line, Rx2LineNumber, C1, C2, P1, P2, C1X, C2X, P1X, P2X, C1Y, "
        "C2Y, P1Y, P2Y) VALUES (1, '100N', 100, '100N', 100, '100N', 100, '100N', 100, 10, 20, "
        "30, ?, -1, -1, -1, -1, -1, -1, -1, -1)",
        {p2});
    auto rs = db().OpenRecordset("SELECT MAX(ReadingID) FROM [Readings Data Table]");
    return rs.Fields(0).value().as_long();
  }
  std::map<std::string, std::string> columns(int32_t id) {
    static const char* names[] = {"TxLine", "TxLineNumber", "Tx2Line", "Tx2LineNumber",
                                  "RxLine", "RxLineNumber", "Rx2Line", "Rx2LineNumber",
                                  "C1",     "C2",           "P1",      "P2",
                                  "C1X",    "C2X",          "P1X",     "P2X",
                                  "C1Y",    "C2Y",          "P1Y",     "P2Y"};
    std::map<std::string, std::string> out;
    auto rs =
        db().OpenRecordset("SELECT * FROM [Readings Data Table] WHERE ReadingID = ?", {Value(id)});
    for (const char* n : names) out[n] = rs.Fields(n).value().as_text();
    return out;
  }
  kestrine::dao::Recordset readings() {
    return db().OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY ReadingID");
  }
};

TEST_F(StationShiftTest, TheModeChoosesTheElectrodesThatMove) {
  struct Case {
    int32_t mode;
    std::map<std::string, std::string> changed;
  } cases[] = {
      {shift_tx_only,
       {{"TxLine", "50N"},
        {"TxLineNumber", "50"},
        {"Tx2Line", "50N"},
        {"Tx2LineNumber", "50"},
        {"C1", "15"},
        {"C2", "25"},
        {"C1X", "15"},
        {"C2X", "25"},
        {"C1Y", "50"},
        {"C2Y", "50"}}},
      {shift_rx_only,
       {{"RxLine", "50N"},
        {"RxLineNumber", "50"},
        {"Rx2Line", "50N"},
        {"Rx2LineNumber", "50"},
        {"P1", "35"},
        {"P2", "45"},
        {"P1X", "35"},
        {"P2X", "45"},
        {"P1Y", "50"},
        {"P2Y", "50"}}},
  };
  for (const Case& c : cases) {
    db().Execute("DELETE FROM [Readings Data Table]");
    const int32_t id = add_reading();
    std::map<std::string, std::string> expected = columns(id);
    for (const auto& [name, value] : c.changed) expected[name] = value;
    auto rs = readings();
    shift_reading_stations(rs, 5, -50, c.mode);
    EXPECT_EQ(columns(id), expected) << c.mode;
  }
}

TEST_F(StationShiftTest, TheRecordsetRoutineMovesTheStationRowFromTheOldPlace) {
  add_reading();
  add_station(1, "100N", 10, 10, 100, 1010, 2100, 5);
  add_station(2, "100N", 30.6, 30.6, 100, 1031, 2100, 6);  // within 1 of P1's 30
  add_station(3, "50N", 35, 35, 50, 1035, 2050, 7);        // at P1's new place: untouched
  auto rs = readings();
  shift_reading_stations(rs, 5, -50, shift_tx_and_rx);
  const std::vector<std::vector<double>> expected = {{1, 15, 15, 50, 1010, 2100, 5},
                                                     {2, 35, 35, 50, 1031, 2100, 6},
                                                     {3, 35, 35, 50, 1035, 2050, 7}};
  EXPECT_EQ(numbers(), expected);
  EXPECT_EQ(lines(), (std::vector<std::string>{"50N", "50N", "50N"}));
}

TEST_F(StationShiftTest, AStationRowMovesOnceInARun) {
  // P1 of the first reading lands where the second reading's P1 was.
  add_reading();
  db().Execute("UPDATE [Readings Data Table] SET P1 = 10");
  add_reading();
  db().Execute("UPDATE [Readings Data Table] SET P1 = 20 WHERE P1 = 30");
  add_station(1, "100N", 10, 10, 100, 1010, 2100, 5);
  add_station(2, "100N", 20, 20, 100, 1020, 2100, 6);
  auto rs = readings();
  shift_reading_stations(rs, 10, 0, shift_rx_only);
  const std::vector<std::vector<double>> expected = {{1, 20, 20, 100, 1010, 2100, 5},
                                                     {2, 30, 30, 100, 1020, 2100, 6}};
  EXPECT_EQ(numbers(), expected);
}

TEST_F(StationShiftTest, AFailureLeavesReadingsAndStationsAsTheyWere) {
  const int32_t first = add_reading();
  add_reading(Value());  // P2 without a station
  add_station(1, "100N", 10, 10, 100, 1010, 2100, 5);
  const auto before = columns(first);
  const auto stations_before = numbers();
  auto rs = readings();
  EXPECT_THROW(shift_reading_stations(rs, 5, -50, shift_tx_and_rx), std::exception);
  EXPECT_EQ(columns(first), before);
  EXPECT_EQ(numbers(), stations_before);
  EXPECT_EQ(lines(), (std::vector<std::string>{"100N"}));
}

TEST_F(StationShiftTest, TheRecordRoutineUpdatesTheStationRowAtTheNewPlace) {
  add_station(1, "100N", 250, 250, 100, 1250, 2100, 5);
  add_station(2, "50S", 260.4, 1, 1, 1260, 1950, 6);
  db::ReadingWithTexts r;
  r.TxLine = r.Tx2Line = r.RxLine = "100N";
  r.Rx2Line = "300";
  r.C1 = 250;
  r.C2 = 300;
  r.P1 = 350;
  r.P2 = 20;
  shift_record_stations(r, 10, -150);
  EXPECT_EQ(r.TxLine, "50S");
  EXPECT_EQ(r.TxLineNumber, -50);
  EXPECT_EQ(r.C1, 260);
  EXPECT_EQ(r.C1X, 260);
  EXPECT_EQ(r.C1Y, -50);
  EXPECT_EQ(r.Tx2Line, "50S");
  EXPECT_EQ(r.C2, 310);
  EXPECT_EQ(r.Rx2Line, "310");
  EXPECT_EQ(r.P2, -130);
  const std::vector<std::vector<double>> expected = {{1, 250, 250, 100, 1250, 2100, 5},
                                                     {2, 260, 260, -50, 1260, 1950, 6}};
  EXPECT_EQ(numbers(), expected);
}

}  // namespace
}  // namespace orvex::dbmaint

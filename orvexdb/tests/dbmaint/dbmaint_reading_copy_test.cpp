// Copying readings between a reading record and a row: what the write derives, what the
// read assigns for Null, the decay and comment blobs and the window-set hand-over.
#include "../support/dbmaint_stations_test_support.h"

#include "db/readings/geometric_factor.h"
#include "db/null_values.h"
#include "db/readings/reading_record.h"
#include "dbmaint/row_copy/reading_copy_state.h"
#include "dbmaint/row_copy/reading_row_copy.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::dbmaint {
namespace {

using kestrine::dao::Bytes;
using kestrine::dao::Recordset;
using kestrine::dao::Value;
using testing::StationTablesTest;

class ReadingCopyTest : public StationTablesTest {
 protected:
  // A dipole-dipole reading of line 100 with C1, C2, P1, P2 at 0, 50, 150, 200 and y 100,
  // and derived columns the write must not take from it.
  static db::ReadingWithTexts dipole_dipole() {
    db::ReadingWithTexts r;
    r.ArrayTypeName = "Dipole-Dipole";
    r.DataType = 1;
    r.UseReading = r.UseRes = r.UseIP = -1;
    r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = "100N";
    r.TxLineNumber = r.Tx2LineNumber = r.RxLineNumber = r.Rx2LineNumber = 100;
    r.C1 = r.C1X = 0;
    r.C2 = r.C2X = 50;
    r.P1 = r.P1X = 150;
    r.P2 = r.P2X = 200;
    r.C1Y = r.C2Y = r.P1Y = r.P2Y = 100;
    r.C1Z = 10, r.C2Z = 20, r.P1Z = 18, r.P2Z = 0;
    r.PlotPoint = -5, r.NLevel = -5, r.ReadingSense = 7;
    r.TxDipole = r.RxDipole = r.Dipole = 1;
    r.RxOffsetX = r.RxOffsetY = r.RxOffsetZ = 99;
    r.DataMask = 6;
    r.ApparentResistivity = 120;
    r.ApparentResistivityError = 0.5;
    r.MxError = 0.25;
    r.ApparentResistivityModel = 110;
    r.MxModel = 9;
    r.C1electrodeID = 11, r.P2electrodeID = 44;
    r.DateExamined = 45000.5;
    r.ExaminedBy = "ann";
    r.Component = "Ex";
    r.TimeWindows = -1;
    return r;
  }
  static db::ReadingWithTexts tem() {
    db::ReadingWithTexts r = dipole_dipole();
    r.ArrayTypeName = "TEM";
    r.PlotPoint = 123.25;
    r.Dipole = 500;  // the receiver area
    r.TxXSide = 200;
    r.TxTurns = 3;
    r.RxOffsetX = 4, r.RxOffsetY = 5, r.RxOffsetZ = 6;
    return r;
  }
  // Writes the record as a new row; returns its ReadingID.
  int32_t write(const db::ReadingWithTexts& r, int32_t owner = 9, int32_t file = 4) {
    Recordset rs = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
    rs.AddNew();
    write_reading_record(owner, file, r, rs);
    auto m = db().OpenRecordset("SELECT MAX(ReadingID) FROM [Readings Data Table]");
    return m.Fields(0).value().as_long();
  }
  Recordset row(int32_t id) {
    return db().OpenRecordset("SELECT * FROM [Readings Data Table] WHERE ReadingID = ?",
                              {Value(id)});
  }
  Value column(int32_t id, const char* name) { return row(id).Fields(name).value(); }
  void read(int32_t id, db::ReadingWithTexts& r, bool translate = false) {
    Recordset rs = row(id);
    int32_t owner = 0, file = 0;
    read_reading_record(rs, translate, owner, file, r);
  }
  // A stored window set; returns its ID and leaves the cursor renewed.
  int32_t add_set(const std::string& name, Value mx_start, Value mx_end) {
    db().Execute(
        "INSERT INTO [Output Time Windows] (Name, MxStart, MxEnd, FirstDelay, NumWindows) VALUES "
        "(?, ?, ?, 1, 20)",
        {Value(name), mx_start, mx_end});
    survey().time_windows.rs.Requery();
    auto m = db().OpenRecordset("SELECT MAX(ID) FROM [Output Time Windows]");
    return m.Fields(0).value().as_long();
  }
  std::pair<double, double> set_window(int32_t id) {
    auto rs = db().OpenRecordset("SELECT MxStart, MxEnd FROM [Output Time Windows] WHERE ID = ?",
                                 {Value(id)});
    const auto number = [&](int i) {
      return rs.Fields(i).is_null() ? -1.0 : rs.Fields(i).value().as_double();
    };
    return {number(0), number(1)};
  }
  static db::DecayMatrix numbered_decay(int32_t windows) {
    db::DecayMatrix m;
    m.resize(windows);
    for (int v = 1; v <= 6; ++v)
      for (int32_t w = 1; w <= windows; ++w) m.at(v, w) = static_cast<float>(v * 100 + w);
    return m;
  }
};

TEST_F(ReadingCopyTest, ATemReadingKeepsItsPlotPointAndReceiverOffsets) {
  const int32_t id = write(tem());
  Recordset rs = row(id);
  EXPECT_EQ(rs.Fields("PlotPoint").value().as_double(), 123.25);
  EXPECT_EQ(rs.Fields("PseudoDepth").value().as_double(), 0);
  EXPECT_EQ(rs.Fields("NLevel").value().as_double(), 0);
  EXPECT_EQ(rs.Fields("ReadingSense").value().as_long(), 1);
  EXPECT_EQ(rs.Fields("RxArea").value().as_double(), 500);
  EXPECT_EQ(rs.Fields("TxXSide").value().as_double(), 200);
  EXPECT_EQ(rs.Fields("TxTurns").value().as_long(), 3);
  EXPECT_EQ(rs.Fields("SurveyType").value().as_long(), 4);
  for (const char* c : {"GeometricFactor", "TxDipole", "RxDipole", "Dipole"})
    EXPECT_TRUE(rs.Fields(c).is_null()) << c;
  const double offsets[] = {4, 5, 6};
  int i = 0;
  for (const char* c : {"RxOffsetX", "RxOffsetY", "RxOffsetZ"})
    EXPECT_EQ(rs.Fields(c).value().as_double(), offsets[i++]) << c;
}

TEST_F(ReadingCopyTest, ADipoleDipoleReadingGetsItsGeometryFromItsStations) {
  const int32_t id = write(dipole_dipole());
  Recordset rs = row(id);
  // C1 0, C2 50, P1 150, P2 200: 50 m dipoles at n = 1 (one dipole between them),
  // plotted half-way between their centres.
  const std::pair<const char*, double> derived[] = {
      {"TxDipole", 50}, {"RxDipole", 50},    {"Dipole", 50},     {"PlotPoint", 100},
      {"NLevel", 1},    {"PseudoDepth", 50}, {"ReadingSense", 1}};
  for (const auto& [c, v] : derived) EXPECT_EQ(rs.Fields(c).value().as_double(), v) << c;
  EXPECT_DOUBLE_EQ(rs.Fields("GeometricFactor").value().as_double(),
                   1.0 / 200 - 1.0 / 150 - 1.0 / 150 + 1.0 / 100);
  EXPECT_TRUE(rs.Fields("RxArea").is_null());
  EXPECT_TRUE(rs.Fields("TxXSide").is_null());
  // P1 less the middle of C1 and C2.
  EXPECT_EQ(rs.Fields("RxOffsetX").value().as_double(), 125);
  EXPECT_EQ(rs.Fields("RxOffsetY").value().as_double(), 0);
  EXPECT_EQ(rs.Fields("RxOffsetZ").value().as_double(), 3);
  EXPECT_EQ(rs.Fields("Owner").value().as_long(), 9);
  EXPECT_EQ(rs.Fields("SurveyFileID").value().as_long(), 4);
}

TEST_F(ReadingCopyTest, TheReadingsOwnValuesAreCopiedNotReplaced) {
  db::ReadingWithTexts r = dipole_dipole();
  r.C2Y = db::kNullCoord;  // no offset can be derived across an unset coordinate
  const int32_t id = write(r);
  Recordset rs = row(id);
  const std::pair<const char*, double> kept[] = {
      {"DataMask", 6},       {"ApparentResistivityError", 0.5}, {"MxError", 0.25},
      {"MxModel", 9},        {"ApparentResistivityModel", 110}, {"C1electrodeID", 11},
      {"P2electrodeID", 44}, {"DateExamined", 45000.5},         {"RxOffsetY", 99},
      {"RxOffsetX", 125}};
  for (const auto& [c, v] : kept) EXPECT_EQ(rs.Fields(c).value().as_double(), v) << c;
  EXPECT_EQ(rs.Fields("ExaminedBy").value().as_text(), "ann");
  EXPECT_TRUE(rs.Fields("DateEdited").is_null());
  EXPECT_TRUE(rs.Fields("EditedBy").is_null());
}

TEST_F(ReadingCopyTest, ADownholeReadingIsPlacedAndWeighedAsDownhole) {
  db::ReadingWithTexts r = dipole_dipole();
  r.DownholeDataType = 1;
  r.C1Depth = r.C2Depth = r.P1Depth = r.P2Depth = 30;
  const int32_t id = write(r);
  EXPECT_EQ(column(id, "DownholeDataType").as_long(), 1);
  EXPECT_DOUBLE_EQ(
      column(id, "GeometricFactor").as_double(),
      db::calculate_geometric_factor({150, 100, 30}, {200, 100, 30}, {0, 100, 30}, {50, 100, 30}));
  EXPECT_NE(column(id, "GeometricFactor").as_double(), 1.0 / 200 - 2.0 / 150 + 1.0 / 100);
}

TEST_F(ReadingCopyTest, ACopiedReadingReadsBackAsWritten) {
  db::ReadingWithTexts r = dipole_dipole();
  r.Comments = "abc";
  r.Operator = "Op";
  r.MxStart = 2, r.MxEnd = 5;
  const int32_t id = write(r);
  db::ReadingWithTexts back;
  int32_t owner = 0, file = 0;
  Recordset rs = row(id);
  read_reading_record(rs, false, owner, file, back);
  EXPECT_EQ(owner, 9);
  EXPECT_EQ(file, 4);
  EXPECT_EQ(back.ArrayTypeName, "Dipole-Dipole");
  EXPECT_EQ(back.DataTypeName, "Time Domain");
  EXPECT_EQ(back.C2X, 50);
  EXPECT_EQ(back.P1Z, 18);
  EXPECT_EQ(back.TxLine, "100N");
  EXPECT_EQ(back.Operator, "Op");
  EXPECT_EQ(back.Comments, "abc");
  EXPECT_EQ(back.ApparentResistivity, 120);
  EXPECT_EQ(back.DataMask, 6);
  EXPECT_EQ(back.MxEnd, 5);
  EXPECT_EQ(back.Dipole, 50);
  EXPECT_EQ(back.UseReading, -1);
  EXPECT_EQ(back.DateExamined, 45000.5);
  EXPECT_EQ(back.TimeWindows, -1);
  EXPECT_EQ(back.TimeWindowsName, "Unknown");
}

TEST_F(ReadingCopyTest, NullColumnsReadAsUnsetOrByTheirRules) {
  // A first row fills the record; the second's Nulls must not leave its values behind.
  db::ReadingWithTexts r = dipole_dipole();
  r.Comments = "first";
  read(write(r), r);
  db().Execute(
      "INSERT INTO [Readings Data Table] (Owner, SurveyType, DataType, TxLine, TxLineNumber, "
      "RxLine, RxLineNumber, RxDipole) VALUES (1, 99, 3, 'T1', 7, 'R1', 8, 25)");
  auto m = db().OpenRecordset("SELECT MAX(ReadingID) FROM [Readings Data Table]");
  read(m.Fields(0).value().as_long(), r);
  EXPECT_EQ(r.ArrayTypeName, "Dipole-Dipole");
  EXPECT_EQ(r.SurveyType, 1);
  EXPECT_EQ(r.DataTypeName, "Time Domain");
  EXPECT_EQ(r.DataType, 1);
  EXPECT_EQ(r.Tx2Line, "T1");
  EXPECT_EQ(r.Tx2LineNumber, 7);
  EXPECT_EQ(r.Rx2Line, "R1");
  EXPECT_EQ(r.Rx2LineNumber, 8);
  EXPECT_EQ(r.Dipole, 25);
  EXPECT_EQ(r.DetrendMethod, -1);
  EXPECT_EQ(r.TelluricMethod, -1);
  EXPECT_EQ(r.DataMask, 0);
  EXPECT_EQ(r.ApparentResistivity, db::kNullValue);
  EXPECT_EQ(r.ApparentResistivityError, db::kNullValue);
  EXPECT_EQ(r.C1X, db::kNullCoord);
  EXPECT_EQ(r.MapP2Y, db::kNullCoord);
  EXPECT_EQ(r.C1, db::kNullValue);
  EXPECT_EQ(r.Component, "");
  EXPECT_EQ(r.Comments, "");
  EXPECT_EQ(r.C1electrodeID, 0);
}

TEST_F(ReadingCopyTest, DecayBlobsAndTheWindowSetHandOver) {
  const int32_t set = add_set("Twenty", 1.0f, 5.0f);
  db::ReadingWithTexts series = dipole_dipole();
  series.NumSamples = 100;
  series.SamplesPerSecond = 50;
  series.ReadingData.resize(100);
  for (int32_t i = 1; i <= 100; ++i) series.ReadingData.at(1, i) = static_cast<float>(i) / 4;
  const int32_t series_id = write(series);
  EXPECT_EQ(column(series_id, "ReadingData").as_bytes().size(), 400u);
  EXPECT_EQ(column(series_id, "TimeWindows").as_long(), 0);

  // A decay stored as linked to the set: the read finds it and the copy links to it.
  db::ReadingWithTexts decay = dipole_dipole();
  decay.NumSamples = 20;
  decay.ReadingData = numbered_decay(24);  // more windows than the reading has
  decay.TimeWindows = set;
  survey().time_windows.rs.FindFirst("ID = " + std::to_string(set));
  const int32_t decay_id = write(decay);
  const Bytes blob = column(decay_id, "ReadingData").as_bytes();
  ASSERT_EQ(blob.size(), 480u);
  float third_value_window_2 = 0;
  std::memcpy(&third_value_window_2, blob.data() + 4 * (2 * 20 + 1), 4);
  EXPECT_EQ(third_value_window_2, 302);
  EXPECT_EQ(column(decay_id, "TimeWindows").as_long(), set);

  db::ReadingWithTexts back;
  read(series_id, back);
  EXPECT_EQ(back.TimeWindowsName, "Time series data");
  EXPECT_EQ(back.TimeWindows, 0);
  EXPECT_EQ(back.ReadingData.at(1, 100), 25);
  survey().time_windows.rs.MoveFirst();
  read(decay_id, back);
  EXPECT_EQ(back.TimeWindowsName, "Twenty");
  EXPECT_EQ(back.TimeWindows, set);
  EXPECT_EQ(back.ReadingData.windows(), 20);
  EXPECT_EQ(back.ReadingData.at(6, 20), 620);
  EXPECT_EQ(survey().time_windows.rs.Fields("ID").value().as_long(), set);
  EXPECT_EQ(column(write(back), "TimeWindows").as_long(), set);
}

TEST_F(ReadingCopyTest, AReadingWithoutSamplesHasNoBlobAndKeepsTheRecordsDecay) {
  db::ReadingWithTexts r = dipole_dipole();
  r.NumSamples = 0;
  r.TimeWindows = 12;
  const int32_t id = write(r);
  EXPECT_EQ(column(id, "TimeWindows").as_long(), -1);
  EXPECT_TRUE(column(id, "ReadingData").is_null());
  db::ReadingWithTexts back;
  back.ReadingData = numbered_decay(3);
  read(id, back);
  EXPECT_EQ(back.ReadingData.windows(), 3);
  EXPECT_EQ(back.ReadingData.at(4, 2), 402);
  EXPECT_EQ(back.TimeWindows, -1);
}

TEST_F(ReadingCopyTest, ADecayShorterThanItsCountIsRefused) {
  db::ReadingWithTexts r = dipole_dipole();
  r.NumSamples = 5;
  r.ReadingData = numbered_decay(3);
  Recordset rs = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
  rs.AddNew();
  EXPECT_THROW(write_reading_record(1, 1, r, rs), std::out_of_range);
  rs.CancelUpdate();
  EXPECT_EQ(row_count("Readings Data Table"), 0);
}

TEST_F(ReadingCopyTest, ADecayWhoseSetIsNotFoundIsLinkedToNone) {
  const int32_t set = add_set("Kept", 1.0f, 5.0f);
  const int32_t other = add_set("Other", 1.0f, 5.0f);
  db::ReadingWithTexts r = dipole_dipole();
  r.NumSamples = 2;
  r.ReadingData = numbered_decay(2);
  r.TimeWindows = set;
  survey().time_windows.rs.FindFirst("ID = " + std::to_string(set));
  const int32_t id = write(r);
  // Read through the merge's map: IDs mapped to -1 or 0, or beyond it, find no set.
  reading_copy_state().window_set_id_map = {0, 0, -1};
  for (int32_t stored : {0, 1, 2}) {
    db().Execute("UPDATE [Readings Data Table] SET TimeWindows = ? WHERE ReadingID = ?",
                 {Value(set + stored), Value(id)});
    std::vector<int32_t>& map = reading_copy_state().window_set_id_map;
    map.resize(static_cast<size_t>(set + 2), 0);
    map[static_cast<size_t>(set)] = -1;
    map[static_cast<size_t>(set + 1)] = 0;
    db::ReadingWithTexts back;
    read(id, back, true);
    EXPECT_EQ(back.TimeWindowsName, "Unknown") << stored;
    EXPECT_EQ(back.TimeWindows, -1) << stored;
    // The cursor stands on some set; the copy must not take it.
    survey().time_windows.rs.FindFirst("ID = " + std::to_string(other));
    EXPECT_EQ(column(write(back), "TimeWindows").as_long(), -1) << stored;
  }
  // A mapped ID leads to the open database's set.
  reading_copy_state().window_set_id_map[static_cast<size_t>(set)] = other;
  db().Execute("UPDATE [Readings Data Table] SET TimeWindows = ? WHERE ReadingID = ?",
               {Value(set), Value(id)});
  db::ReadingWithTexts back;
  read(id, back, true);
  EXPECT_EQ(back.TimeWindowsName, "Other");
  EXPECT_EQ(back.TimeWindows, other);
}

TEST_F(ReadingCopyTest, AReadFillsAMissingSetWindowOnlyWithARealOne) {
  struct Case {
    Value set_start, set_end;
    float mx_start, mx_end;
    double want_start, want_end;
  } cases[] = {
      {0.0f, 3.0f, 0, 0, 0, 3},  // a reading without a window changes nothing
      {0.0f, 3.0f, 2, 5, 2, 5},     {1.0f, 0.0f, 0, 4, 1, 0},
      {1.0f, 0.0f, 2, 6, 2, 6},     {1.0f, 2.0f, 3, 4, 1, 2},  // the set has its window
      {0.0f, 3.0f, 5, 2, 0, 3},                                // start after end
      {Value(), 3.0f, 2, 5, -1, 3},                            // a Null start counts as set
  };
  for (const Case& c : cases) {
    const int32_t set = add_set("S" + std::to_string(&c - cases), c.set_start, c.set_end);
    db::ReadingWithTexts r = dipole_dipole();
    r.NumSamples = 1;
    r.ReadingData = numbered_decay(1);
    r.TimeWindows = set;
    r.MxStart = c.mx_start;
    r.MxEnd = c.mx_end;
    survey().time_windows.rs.FindFirst("ID = " + std::to_string(set));
    const int32_t id = write(r);
    db::ReadingWithTexts back;
    read(id, back);
    const auto [start, end] = set_window(set);
    EXPECT_EQ(start, c.want_start) << (&c - cases);
    EXPECT_EQ(end, c.want_end) << (&c - cases);
  }
}

TEST_F(ReadingCopyTest, CommentsAreStoredInTheSingleByteCodePage) {
  db::ReadingWithTexts r = dipole_dipole();
  r.Comments = "abc";
  const int32_t abc = write(r);
  EXPECT_EQ(column(abc, "LenComments").as_long(), 3);
  EXPECT_EQ(column(abc, "Comments").as_bytes(), (Bytes{'a', 'b', 'c'}));
  r.Comments = "caf\xC3\xA9";
  const int32_t accented = write(r);
  EXPECT_EQ(column(accented, "Comments").as_bytes(), (Bytes{'c', 'a', 'f', 0xE9}));
  r.Comments = "";
  const int32_t empty = write(r);
  EXPECT_EQ(column(empty, "LenComments").as_long(), 0);
  EXPECT_TRUE(column(empty, "Comments").is_null());

  db::ReadingWithTexts back;
  read(accented, back);
  EXPECT_EQ(back.Comments, "caf\xC3\xA9");
  read(abc, back);
  EXPECT_EQ(back.Comments, "abc");
  read(empty, back);
  EXPECT_EQ(back.Comments, "");
}

TEST_F(ReadingCopyTest, ANullBlobGivesAnUnsetDecay) {
  db().Execute(
      "INSERT INTO [Readings Data Table] (Owner, SurveyType, NumSamples, SamplesPerSecond, "
      "TimeWindows) VALUES (1, 1, 3, 0, -1)");
  auto m = db().OpenRecordset("SELECT MAX(ReadingID) FROM [Readings Data Table]");
  db::ReadingWithTexts back;
  back.ReadingData = numbered_decay(3);
  read(m.Fields(0).value().as_long(), back);
  for (int v = 1; v <= 6; ++v)
    for (int32_t w = 1; w <= 3; ++w) EXPECT_EQ(back.ReadingData.at(v, w), -1e32f);
}

}  // namespace
}  // namespace orvex::dbmaint

// The readings-table steps of the structure upgrade: owners and positions, the defaults
// of every added column, the repairs of the second line columns and electrode IDs, and
// a step that fails part-way.
#include "upgrade_test_support.h"

#include <cmath>

namespace orvex::dbmaint::testing {
namespace {

using kestrine::dao::JetType;

// Every column that the steps from Owner to MapC1X add and the program's table holds.
const std::set<std::string> kPositionColumns = {
    "Owner",        "UseRes",     "UseIP",      "C1X",         "C1Y",
    "C1Z",          "C2X",        "C2Y",        "C2Z",         "P1X",
    "P1Y",          "P1Z",        "P2X",        "P2Y",         "P2Z",
    "PlotPointX",   "PlotPointY", "Dipole",     "PseudoDepth", "ApparentResistivityError",
    "MxError",      "EMC_apply",  "EMC_nwind",  "EMC_dt",      "EMC_ha",
    "EMC_hb",       "EMC_hc",     "Gain",       "LenComments", "Comments",
    "DateExamined", "ExaminedBy", "DateEdited", "EditedBy",    "ApparentResistivityModel",
    "MxModel",      "MapC1X",     "MapC1Y",     "MapC2X",      "MapC2Y",
    "MapP1X",       "MapP1Y",     "MapP2X",     "MapP2Y",      "MapPlotPointX",
    "MapPlotPointY"};

// Every column that the steps from RxModel to GeometricFactor add and the program's
// table holds (DecayEdited it never holds).
const std::set<std::string> kInstrumentColumns = {"RxModel",
                                                  "RxSerialNumber",
                                                  "JobNumber",
                                                  "Operator",
                                                  "Units",
                                                  "ContactResistance",
                                                  "MxStart",
                                                  "MxEnd",
                                                  "DataType",
                                                  "TimeWindows",
                                                  "DetrendMethod",
                                                  "TelluricMethod",
                                                  "Tau",
                                                  "TauMultiplier",
                                                  "TauOffset",
                                                  "AreaOfDecay",
                                                  "C1Depth",
                                                  "C2Depth",
                                                  "P1Depth",
                                                  "P2Depth",
                                                  "TxID",
                                                  "RxID",
                                                  "TxStationOffsetX",
                                                  "TxStationOffsetY",
                                                  "TxStationOffsetZ",
                                                  "TxLoopPitch",
                                                  "TxLoopRoll",
                                                  "TxLoopElevation",
                                                  "RxOffsetX",
                                                  "RxOffsetY",
                                                  "RxOffsetZ",
                                                  "Component",
                                                  "Merged",
                                                  "TxFreq",
                                                  "DownholeDataType",
                                                  "C1electrodeID",
                                                  "C2electrodeID",
                                                  "P1electrodeID",
                                                  "P2electrodeID",
                                                  "Tx2Line",
                                                  "Tx2LineNumber",
                                                  "Rx2Line",
                                                  "Rx2LineNumber",
                                                  "DataMask",
                                                  "UNIXTime",
                                                  "TxFourierCoefficientReal",
                                                  "TxFourierCoefficientImag",
                                                  "TxLoopAzimuth",
                                                  "RxElevation",
                                                  "RxPitch",
                                                  "RxRoll",
                                                  "RxAzimuth",
                                                  "GeometricFactor"};

std::set<std::string> joined(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

class ReadingsUpgradeTest : public UpgradeTest {
 protected:
  void make_file(const std::set<std::string>& without,
                 const std::vector<std::string>& extra = {"MapPlotPointZ DOUBLE",
                                                          "DecayEdited BIT"}) {
    make_other_tables();
    make_readings_table(without, extra);
  }
  // A reading of the older structure; returns its ReadingID.
  int32_t add_old_reading(const std::string& rx_line, int32_t survey_type, bool use = true) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (RxLine, TxLine, SurveyType, UseReading, C1, "
        "C2, P1, P2, TxLineNumber, RxLineNumber, RxDipole) VALUES (?, 'T1', ?, ?, 100, "
        "125, 150, 175, 400, -200, 25)",
        {rx_line.empty() ? Value() : Value(rx_line), Value(survey_type), Value(use)});
    return value_of("SELECT MAX(ReadingID) FROM [Readings Data Table]").as_long();
  }
  Value reading_value(int32_t id, const std::string& column) {
    return value_of("SELECT " + column + " FROM [Readings Data Table] WHERE ReadingID = ?",
                    {Value(id)});
  }
  long node_count() { return row_count("Survey Structure"); }
};

TEST_F(ReadingsUpgradeTest, OwnerStepAddsPositionsAndKeepsRejections) {
  make_file(kPositionColumns, {"DecayEdited BIT"});
  const int32_t used = add_old_reading("100N", 1, true);
  const int32_t rejected = add_old_reading("100N", 1, false);

  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(state().plot_points_need_update, -1);
  EXPECT_EQ(field("Readings Data Table", "Owner").type, JetType::Long);
  for (const char* c : {"UseRes", "UseIP"})
    EXPECT_EQ(field("Readings Data Table", c).type, JetType::Boolean) << c;
  for (const char* c :
       {"C1X", "C1Y", "C1Z", "C2X", "C2Y", "C2Z", "P1X", "P1Y", "P1Z", "P2X", "P2Y", "P2Z"})
    EXPECT_EQ(field("Readings Data Table", c).type, JetType::Double) << c;
  for (const char* flag : {"UseReading", "UseRes", "UseIP"}) {
    EXPECT_TRUE(reading_value(used, flag).as_bool()) << flag;
    EXPECT_FALSE(reading_value(rejected, flag).as_bool()) << flag;
  }
  const struct {
    const char* column;
    double value;
  } positions[] = {{"C1X", 100},    {"C2X", 125},    {"P1X", 150},    {"P2X", 175},
                   {"C1Y", 400},    {"C2Y", 400},    {"P1Y", -200},   {"P2Y", -200},
                   {"C1Z", -1e32},  {"C2Z", -1e32},  {"P1Z", -1e32},  {"P2Z", -1e32},
                   {"MapC1X", 100}, {"MapC2X", 125}, {"MapP1X", 150}, {"MapP2X", 175},
                   {"MapC1Y", 400}, {"MapP2Y", -200}};
  for (const auto& p : positions)
    EXPECT_EQ(reading_value(used, p.column).as_double(), p.value) << p.column;
  EXPECT_TRUE(reading_value(used, "MapPlotPointX").is_null());
}

TEST_F(ReadingsUpgradeTest, ReadingsAreFiledUnderLineNodes) {
  make_file(kPositionColumns);
  // A node of the right name under the right parent is reused; one under another is not.
  db().Execute("INSERT INTO [Survey Structure] (Name, Owner) VALUES ('Line 100N', 3)");
  const int32_t reused = value_of("SELECT MAX(ID) FROM [Survey Structure]").as_long();
  db().Execute("INSERT INTO [Survey Structure] (Name, Owner) VALUES ('Line 100N', 6)");
  const int32_t a = add_old_reading("100N", 2);
  const int32_t b = add_old_reading("100N", 2);
  const int32_t c = add_old_reading("100N", 1);
  const int32_t d = add_old_reading("O'Brien", 1);
  const int32_t e = add_old_reading("", 3);
  const long nodes_before = node_count();

  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(node_count(), nodes_before + 3);
  EXPECT_EQ(reading_value(a, "Owner").as_long(), reused);
  EXPECT_EQ(reading_value(b, "Owner").as_long(), reused);
  const struct {
    int32_t reading;
    const char* name;
    int32_t parent;
  } made[] = {{c, "Line 100N", 2}, {d, "Line O'Brien", 2}, {e, "Line ", 4}};
  for (const auto& m : made) {
    SCOPED_TRACE(m.name);
    auto rs = db().OpenRecordset("SELECT * FROM [Survey Structure] WHERE ID = ?",
                                 {reading_value(m.reading, "Owner")});
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Fields("Name").value().as_text(), m.name);
    EXPECT_EQ(rs.Fields("Description").value().as_text(), m.name);
    EXPECT_EQ(rs.Fields("Owner").value().as_long(), m.parent);
    EXPECT_EQ(rs.Fields("NumChildren").value().as_long(), 0);
    EXPECT_EQ(rs.Fields("NumData").value().as_long(), 0);
    for (const char* flag : {"UseData", "UseRes", "UseIP"})
      EXPECT_TRUE(rs.Fields(flag).value().as_bool()) << flag;
  }
}

TEST_F(ReadingsUpgradeTest, EmptyTableGetsTheColumnsAndNoNode) {
  make_file(kPositionColumns);
  const long nodes_before = node_count();
  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(node_count(), nodes_before);
  EXPECT_TRUE(has_column("Readings Data Table", "P2Z"));
}

TEST_F(ReadingsUpgradeTest, OnlyPlotPointAndMapColumnsAskForPlotPoints) {
  const struct {
    std::set<std::string> without;
    int16_t flag;
  } cases[] = {
      {{"PlotPointX", "PlotPointY"}, -1},
      {{}, -1},  // MapPlotPointZ missing
      {{"MapC1X", "MapC1Y", "MapC2X", "MapC2Y", "MapP1X", "MapP1Y", "MapP2X", "MapP2Y",
        "MapPlotPointX", "MapPlotPointY"},
       -1},
      {{"Dipole"}, 0},
      {{"Gain"}, 0},
      {{"PseudoDepth"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.without.empty() ? "MapPlotPointZ" : *c.without.begin());
    start_new_file();
    if (c.without.empty())
      make_file({}, {"DecayEdited BIT"});
    else
      make_file(c.without);
    EXPECT_EQ(run_upgrade(), 0);
    EXPECT_EQ(state().plot_points_need_update, c.flag);
  }
}

TEST_F(ReadingsUpgradeTest, AddedColumnsGetTheirDefaults) {
  std::set<std::string> without = joined(kPositionColumns, kInstrumentColumns);
  for (const char* kept :
       {"Owner",  "UseRes",        "UseIP",         "C1X",        "C1Y",        "C1Z",
        "C2X",    "C2Y",           "C2Z",           "P1X",        "P1Y",        "P1Z",
        "P2X",    "P2Y",           "P2Z",           "PlotPointX", "PlotPointY", "MapC1X",
        "MapC1Y", "MapC2X",        "MapC2Y",        "MapP1X",     "MapP1Y",     "MapP2X",
        "MapP2Y", "MapPlotPointX", "MapPlotPointY", "PseudoDepth"})
    without.erase(kept);
  make_file(without, {"MapPlotPointZ DOUBLE"});
  const int32_t id = add_old_reading("100N", 1);

  EXPECT_EQ(run_upgrade(), 0);
  const struct {
    const char* column;
    Value expected;
  } defaults[] = {
      {"Dipole", Value(25.0)},
      {"ApparentResistivityError", Value(-1.0)},
      {"MxError", Value(-1.0)},
      {"EMC_apply", Value(1)},
      {"EMC_nwind", Value(0)},
      {"EMC_hc", Value(0.0)},
      {"Gain", Value(1.0)},
      {"LenComments", Value(0)},
      {"Comments", Value()},
      {"ExaminedBy", Value(" ")},
      {"EditedBy", Value(" ")},
      {"DateExamined", Value(0.0)},
      {"DateEdited", Value(0.0)},
      {"ApparentResistivityModel", Value(-99999.0)},
      {"MxModel", Value(-99999.0)},
      {"RxModel", Value("NA")},
      {"RxSerialNumber", Value("NA")},
      {"JobNumber", Value("NA")},
      {"Operator", Value("NA")},
      {"Units", Value("Meters")},
      {"ContactResistance", Value(-99999.0)},
      {"MxStart", Value(490.0)},
      {"MxEnd", Value(1540.0)},
      {"DataType", Value(1)},
      {"TimeWindows", Value(-1)},
      {"DetrendMethod", Value(-1)},
      {"TelluricMethod", Value(-1)},
      {"Tau", Value(0.0)},
      {"TauMultiplier", Value(1.0)},
      {"TauOffset", Value(0.0)},
      {"DecayEdited", Value(0)},
      {"AreaOfDecay", Value(0.0)},
      {"C1Depth", Value(0.0)},
      {"P2Depth", Value(0.0)},
      {"TxID", Value(1)},
      {"RxID", Value(1)},
      {"TxStationOffsetX", Value(0.0)},
      {"RxOffsetZ", Value(0.0)},
      {"TxLoopElevation", Value(0.0)},
      {"Component", Value("Z")},
      {"Merged", Value(0)},
      {"TxFreq", Value(0.0)},
      {"DownholeDataType", Value(0)},
      {"C1electrodeID", Value(0)},
      {"P2electrodeID", Value(0)},
      {"Tx2Line", Value("T1")},
      {"Tx2LineNumber", Value(400.0)},
      {"Rx2Line", Value("100N")},
      {"Rx2LineNumber", Value(-200.0)},
      {"DataMask", Value(0)},
      {"UNIXTime", Value(0.0)},
      {"TxFourierCoefficientReal", Value(0.0)},
      {"TxFourierCoefficientImag", Value(0.0)},
      {"TxLoopAzimuth", Value(0.0)},
      {"RxElevation", Value(0.0)},
      {"RxPitch", Value(0.0)},
      {"RxRoll", Value(0.0)},
      {"RxAzimuth", Value(0.0)},
      {"GeometricFactor", Value()},
  };
  for (const auto& d : defaults)
    EXPECT_EQ(value_text(reading_value(id, d.column)), value_text(d.expected)) << d.column;
  const struct {
    const char* column;
    JetType type;
    int size;
  } types[] = {{"RxModel", JetType::Text, 32},       {"JobNumber", JetType::Text, 64},
               {"Units", JetType::Text, 16},         {"ExaminedBy", JetType::Text, 32},
               {"Component", JetType::Text, 16},     {"Tx2Line", JetType::Text, 32},
               {"Comments", JetType::LongBinary, 0}, {"DateExamined", JetType::Date, 0},
               {"DecayEdited", JetType::Boolean, 0}, {"TimeWindows", JetType::Long, 0},
               {"DataType", JetType::Long, 0},       {"Tau", JetType::Single, 0},
               {"UNIXTime", JetType::Double, 0},     {"GeometricFactor", JetType::Double, 0}};
  for (const auto& t : types) {
    const auto f = field("Readings Data Table", t.column);
    EXPECT_EQ(f.type, t.type) << t.column;
    EXPECT_EQ(f.size, t.size) << t.column;
  }
}

TEST_F(ReadingsUpgradeTest, RepairsFillSecondLinesAndElectrodeIds) {
  make_file({});
  const struct {
    const char* name;
    Value tx2_line;
    Value tx2_number;
    Value rx2_line;
    Value c1_id;
    Value p2_id;
  } rows[] = {
      {"null tx2", Value(), Value(7.0), Value("R2"), Value(3), Value(4)},
      {"empty tx2", Value(""), Value(7.0), Value(""), Value(), Value(7)},
      {"null number", Value("X2"), Value(), Value("R2"), Value(1), Value()},
      {"complete", Value("X2"), Value(7.0), Value("R2"), Value(1), Value(2)},
  };
  for (const auto& r : rows)
    db().Execute(
        "INSERT INTO [Readings Data Table] (RxLine, TxLine, TxLineNumber, Tx2Line, "
        "Tx2LineNumber, Rx2Line, Rx2LineNumber, RxLineNumber, C1Y, C2Y, P1Y, P2Y, "
        "C1electrodeID, C2electrodeID, P1electrodeID, P2electrodeID) VALUES "
        "('R1', 'T1', 400, ?, ?, ?, 9, -200, 1, 2, 3, 4, ?, 5, 6, ?)",
        {r.tx2_line, r.tx2_number, r.rx2_line, r.c1_id, r.p2_id});
  EXPECT_EQ(run_upgrade(), 0);
  const struct {
    int index;
    const char* column;
    Value expected;
  } checks[] = {
      // Null line name: the C1 line comes in, C2Y stays.
      {0, "Tx2Line", Value("T1")},
      {0, "Tx2LineNumber", Value(400.0)},
      {0, "C2Y", Value(2.0)},
      {0, "C1electrodeID", Value(3)},
      // Empty line name: C2Y follows C1Y, P2 follows P1; a Null C1 ID costs no other.
      {1, "Tx2Line", Value("T1")},
      {1, "C2Y", Value(1.0)},
      {1, "Rx2Line", Value("R1")},
      {1, "Rx2LineNumber", Value(-200.0)},
      {1, "P2Y", Value(3.0)},
      {1, "C1electrodeID", Value(0)},
      {1, "C2electrodeID", Value(5)},
      {1, "P2electrodeID", Value(7)},
      // Null line number alone.
      {2, "Tx2Line", Value("T1")},
      {2, "Tx2LineNumber", Value(400.0)},
      {2, "P2electrodeID", Value(0)},
      {2, "C1electrodeID", Value(1)},
      {3, "Tx2Line", Value("X2")},
      {3, "Tx2LineNumber", Value(7.0)},
      {3, "C2Y", Value(2.0)},
      {3, "P2electrodeID", Value(2)},
  };
  const int32_t first = value_of("SELECT MIN(ReadingID) FROM [Readings Data Table]").as_long();
  for (const auto& c : checks)
    EXPECT_EQ(value_text(value_of("SELECT " + std::string(c.column) +
                                      " FROM [Readings Data Table] WHERE ReadingID = ?",
                                  {Value(first + c.index)})),
              value_text(c.expected))
        << rows[c.index].name << " " << c.column;
}

// A current file is asked once whether any row needs a repair: each repair on its own
// must still be found and made.
TEST_F(ReadingsUpgradeTest, EachRepairIsMadeInAnOtherwiseCurrentFile) {
  make_file({});
  for (int i = 0; i < 2; ++i)
    db().Execute(
        "INSERT INTO [Readings Data Table] (RxLine, TxLine, TxLineNumber, Tx2Line, "
        "Tx2LineNumber, Rx2Line, Rx2LineNumber, RxLineNumber, C1electrodeID, C2electrodeID, "
        "P1electrodeID, P2electrodeID) VALUES ('R1', 'T1', 400, 'X2', 7, 'Y2', 9, -200, 1, 2, 3, "
        "4)");
  ASSERT_EQ(run_upgrade(), 0);
  const int32_t last = value_of("SELECT MAX(ReadingID) FROM [Readings Data Table]").as_long();
  const struct {
    const char* fault;
    const char* column;
    Value repaired;
  } cases[] = {
      {"Tx2Line = Null", "Tx2Line", Value("T1")},
      {"Tx2LineNumber = Null", "Tx2LineNumber", Value(400.0)},
      {"Rx2Line = Null", "Rx2Line", Value("R1")},
      {"Rx2LineNumber = Null", "Rx2LineNumber", Value(-200.0)},
      {"Tx2Line = '', Tx2LineNumber = 7", "Tx2LineNumber", Value(400.0)},
      {"Rx2Line = '', Rx2LineNumber = 9", "Rx2LineNumber", Value(-200.0)},
      {"C1electrodeID = Null", "C1electrodeID", Value(0)},
      {"C2electrodeID = Null", "C2electrodeID", Value(0)},
      {"P1electrodeID = Null", "P1electrodeID", Value(0)},
      {"P2electrodeID = Null", "P2electrodeID", Value(0)},
  };
  for (const auto& c : cases) {
    db().Execute(
        "UPDATE [Readings Data Table] SET " + std::string(c.fault) + " WHERE ReadingID = ?",
        {Value(last)});
    EXPECT_EQ(run_upgrade(), 0) << c.fault;
    EXPECT_EQ(value_text(reading_value(last, c.column)), value_text(c.repaired)) << c.fault;
  }
  EXPECT_EQ(value_text(reading_value(last - 1, "Tx2Line")), value_text(Value("X2")))
      << "the complete row stays";
}

TEST_F(ReadingsUpgradeTest, SecondCurrentLineFromRc2yOnlyWhenItsColumnsComeIn) {
  const struct {
    const char* name;
    bool tx2_missing;
  } cases[] = {{"columns added now", true}, {"columns already there", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start_new_file();
    if (c.tx2_missing)
      make_file({"Tx2Line", "Tx2LineNumber"},
                {"MapPlotPointZ DOUBLE", "DecayEdited BIT", "RC2Y DOUBLE"});
    else
      make_file({}, {"MapPlotPointZ DOUBLE", "DecayEdited BIT", "RC2Y DOUBLE"});
    const struct {
      int survey_type;
      double rc2y;
      double expected_if_added;
    } rows[] = {{2, 250, 250}, {5, 300, 300}, {2, -99999, 400}, {1, 250, 400}};
    for (const auto& r : rows) {
      if (c.tx2_missing)
        db().Execute(
            "INSERT INTO [Readings Data Table] (SurveyType, RC2Y, TxLine, TxLineNumber, "
            "Rx2Line) VALUES (?, ?, 'T1', 400, 'R')",
            {Value(r.survey_type), Value(r.rc2y)});
      else  // the user's own second line
        db().Execute(
            "INSERT INTO [Readings Data Table] (SurveyType, RC2Y, TxLine, TxLineNumber, "
            "Tx2Line, Tx2LineNumber, Rx2Line) VALUES (?, ?, 'T1', 400, 'U', 55, 'R')",
            {Value(r.survey_type), Value(r.rc2y)});
    }
    for (int run = 0; run < 2; ++run) EXPECT_EQ(run_upgrade(), 0);
    auto rs = db().OpenRecordset(
        "SELECT Tx2Line, Tx2LineNumber FROM [Readings Data Table] ORDER BY ReadingID");
    for (const auto& r : rows) {
      ASSERT_FALSE(rs.IsEOF());
      EXPECT_EQ(rs.Fields(0).value().as_text(), c.tx2_missing ? "T1" : "U");
      EXPECT_EQ(rs.Fields(1).value().as_double(), c.tx2_missing ? r.expected_if_added : 55.0)
          << r.survey_type << " " << r.rc2y;
      rs.MoveNext();
    }
  }
}

TEST_F(ReadingsUpgradeTest, FailingStepIsUndoneAndReported) {
  // Each column of a step that adds several, present on its own without the step's
  // trigger, makes the step fail: status -1, the message, and nothing of that step left.
  const struct {
    std::string trigger;
    std::vector<std::string> columns;
    std::string step_before;  // a column of an earlier step, added and kept
  } steps[] = {
      {"Owner", {"UseRes", "C1X", "P2Z"}, ""},
      {"PlotPointX", {"PlotPointY"}, "P2Z"},
      {"ApparentResistivityError", {"MxError", "EMC_apply", "EMC_hc"}, "Dipole"},
      {"Comments", {"LenComments"}, "Gain"},
      {"DateExamined", {"ExaminedBy", "EditedBy"}, "Gain"},
      {"ApparentResistivityModel", {"MxModel"}, "EditedBy"},
      {"MapC1X", {"MapP2Y", "MapPlotPointY"}, "MxModel"},
      {"RxModel", {"RxSerialNumber", "Units", "MxEnd"}, "Gain"},
      {"C1Depth", {"C2Depth", "P2Depth"}, "DecayEdited"},
      {"TxStationOffsetX", {"TxID", "RxID", "TxLoopElevation", "RxOffsetZ"}, "C1Depth"},
      {"C1electrodeID", {"C2electrodeID", "P2electrodeID"}, "DownholeDataType"},
      {"Tx2Line", {"Tx2LineNumber"}, "C1electrodeID"},
      {"Rx2Line", {"Rx2LineNumber"}, "Tx2Line"},
  };
  for (const auto& s : steps) {
    for (const auto& present : s.columns) {
      SCOPED_TRACE(s.trigger + " with " + present);
      start_new_file();
      prompt_->clear();
      std::set<std::string> without = joined(kPositionColumns, kInstrumentColumns);
      without.erase(present);
      make_file(without, {});
      db().Execute("INSERT INTO [Readings Data Table] (RxLine, SurveyType) VALUES ('A', 1)");
      ASSERT_TRUE(has_column("Readings Data Table", present));

      EXPECT_EQ(run_upgrade(), -1);
      // Steps before the failing one are kept.
      if (!s.step_before.empty()) {
        EXPECT_TRUE(has_column("Readings Data Table", s.step_before));
      }
      EXPECT_FALSE(has_column("Readings Data Table", s.trigger));
      ASSERT_FALSE(prompt_->texts().empty());
      EXPECT_EQ(prompt_->texts().back().rfind("An error occurred while updating the database: ", 0),
                0u);
      EXPECT_TRUE(db().IsOpen());
    }
  }
}

}  // namespace
}  // namespace orvex::dbmaint::testing

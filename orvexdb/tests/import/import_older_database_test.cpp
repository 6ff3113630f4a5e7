// Reading survey databases of the older layout: the window definition and the readings.
#include "../support/survey_db_test_support.h"

#include "import/readers/database/older_database_reader.h"
#include "processing/processing_state.h"

namespace orvex::import::testing {
namespace {

using kestrine::dao::Value;

class OlderDatabaseTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    old_ = kestrine::dao::Database::Create(path("older.mdb"));
    old_.Execute("CREATE TABLE [Survey Header] (CorvelVersion TEXT(20))");
    old_.Execute("CREATE TABLE [Readings Ordinate Table] (ordinate SINGLE)");
    old_.Execute(
        "CREATE TABLE [Line List Table] (Line TEXT(50), DataType LONG, ArrayType TEXT(50))");
    std::string columns =
        "ReadingID COUNTER, SurveyLine TEXT(50), ReadingDateTime DATETIME, ReadingChannel LONG, "
        "Gain SINGLE, C1 DOUBLE, C2 DOUBLE, P1 DOUBLE, P2 DOUBLE, PlotPoint DOUBLE, SurveyType "
        "LONG, "
        "NLevel DOUBLE, ReadingSense LONG, TransmitterCurrent SINGLE, SelfPotential DOUBLE, "
        "StandardDeviation DOUBLE, NumberCycles LONG, PrimaryVoltage DOUBLE, "
        "ApparentResistivity DOUBLE, TotalChargeability DOUBLE, Mx DOUBLE";
    for (int i = 0; i <= 6; ++i) columns += ", M" + std::to_string(i) + " SINGLE";
    old_.Execute("CREATE TABLE [Readings Data Table] (" + columns + ")");
    old_.Execute(
        "CREATE TABLE [Mask Flag Table] (ID LONG, Mask_D TEXT(10), SurveyLine TEXT(50), "
        "PlotPoint DOUBLE, NLevel DOUBLE)");
    for (const auto& [line, type, array] :
         std::vector<std::tuple<std::string, int, std::string>>{{"100e", 1, "Dipole-Dipole"},
                                                                {"100", 2, "Pole-Dipole"},
                                                                {"L3S", 1, "TEM"},
                                                                {"200S", 1, "Dipole-Dipole"},
                                                                {"50W", 1, "Dipole-Dipole"}})
      old_.Execute("INSERT INTO [Line List Table] VALUES (?, ?, ?)",
                   {Value(line), Value(type), Value(array)});
    root_ = add_node("IPDatabase", 0);
    // The shared window set: 3 windows from slot 2.
    processing::TimeWindowSet& set = processing::current_window_set();
    set.Name = "Corvel windows";
    set.ID = 17;
    set.NumWindows = 3;
    set.Windows = {20, 40, 70};
    set.Widths = {20, 20, 40};
  }
  void TearDown() override {
    if (old_.IsOpen()) old_.Close();
    SurveyDbTest::TearDown();
  }
  void add_reading(const std::string& line, const std::string& mask, int survey_type = 1) {
    old_.Execute(
        "INSERT INTO [Readings Data Table] (SurveyLine, ReadingChannel, Gain, C1, C2, P1, P2, "
        "PlotPoint, SurveyType, NLevel, ReadingSense, TransmitterCurrent, SelfPotential, "
        "StandardDeviation, NumberCycles, PrimaryVoltage, ApparentResistivity, TotalChargeability, "
        "Mx, M0, M1, M2, M3, M4, M5, M6) VALUES (?, 3, 2, 0, 10, 30, 40, 25, ?, 2, 1, 2.5, 7, 0.5, "
        "4, 120, 80, 9, 8, 10, 11, 12, 13, 14, 15, 16)",
        {Value(line), Value(survey_type)});
    auto rs = old_.OpenRecordset("SELECT MAX(ReadingID) FROM [Readings Data Table]");
    old_.Execute("INSERT INTO [Mask Flag Table] VALUES (?, ?, 'other', 999, 999)",
                 {rs.Fields(0).value(), mask.empty() ? Value() : Value(mask)});
  }
  // Every joined row read into a record: (record, line node).
  std::vector<std::pair<db::ReadingWithTexts, int32_t>> read_all(db::ReadingWithTexts start = {}) {
    auto lines = old_.OpenRecordset("SELECT * FROM [Line List Table]",
                                    kestrine::dao::RecordsetType::Dynaset);
    auto rows = old_.OpenRecordset(
        "SELECT * FROM [Readings Data Table] INNER JOIN [Mask Flag Table] ON [Readings Data "
        "Table].ReadingID = [Mask Flag Table].ID ORDER BY ReadingID");
    OlderMergeContext context{&lines, root_, 2};
    std::vector<std::pair<db::ReadingWithTexts, int32_t>> out;
    for (; !rows.IsEOF(); rows.MoveNext()) {
      db::ReadingWithTexts r = start;
      int32_t node = 0;
      import_corvel_reading(survey(), rows, context, r, node);
      out.emplace_back(std::move(r), node);
    }
    return out;
  }
  kestrine::dao::Database old_;
  int32_t root_ = 0;
};

TEST_F(OlderDatabaseTest, OrdinatesGiveTheWindowSlotsAndChargeabilityWindow) {
  struct Case {
    std::vector<float> values;
    int32_t first, last;
    float mx_start, mx_end;
  };
  std::vector<float> long_table(40, 0.0f);
  long_table[3] = 20;
  long_table[4] = 30;
  long_table[35] = 10;
  long_table[36] = 5;
  long_table[37] = 95;
  const std::vector<Case> cases{
      {{0, 0, 20, 20, 40, 10, 5, 95, 0, 0}, 2, 4, 5, 95},
      {{20, 20, 0, 0, 0, 10, 5, 95, 0, 0}, 0, 1, 5, 95},
      {{0, 0, 0, 0, 0, 10, 5, 95, 0, 0}, 5, 5, 5, 95},
      {long_table, 3, 4, 5, 95},  // more rows than the older program could hold
  };
  for (const auto& c : cases) {
    old_.Execute("DELETE FROM [Readings Ordinate Table]");
    for (float v : c.values)
      old_.Execute("INSERT INTO [Readings Ordinate Table] VALUES (?)", {Value(v)});
    auto rs = old_.OpenRecordset("SELECT * FROM [Readings Ordinate Table]");
    OlderWindowDefinition w;
    read_corvel_ordinates(rs, w);
    EXPECT_EQ(w.first_width, c.first) << c.values.size();
    EXPECT_EQ(w.last_width, c.last) << c.values.size();
    EXPECT_EQ(w.mx_start, c.mx_start);
    EXPECT_EQ(w.mx_end, c.mx_end);
    EXPECT_EQ(w.ordinates, c.values);
  }
  old_.Execute("DELETE FROM [Readings Ordinate Table]");
  auto empty = old_.OpenRecordset("SELECT * FROM [Readings Ordinate Table]");
  OlderWindowDefinition w;
  w.first_width = 7;
  w.last_width = 9;
  read_corvel_ordinates(empty, w);
  EXPECT_EQ(w.first_width, 7);
  EXPECT_EQ(w.last_width, 0);
}

TEST_F(OlderDatabaseTest, LineNamesGiveLabelsNumbersAndLocalPositions) {
  struct Case {
    std::string survey_line, tx_line;
    double number;
    bool stations_at_x;
  };
  const std::vector<Case> cases{
      {" 100e ", "100E", 100, false}, {"100", "100N", 100, true}, {"L3S", "L3S", 0, true},
      {"200S", "200S", -200, true},   {"50W", "50W", -50, false},
  };
  for (const auto& c : cases) add_reading(c.survey_line, "RAW");
  const auto read = read_all();
  ASSERT_EQ(read.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const db::ReadingWithTexts& r = read[i].first;
    const Case& c = cases[i];
    EXPECT_EQ(r.TxLine, c.tx_line);
    EXPECT_EQ(r.Rx2Line, c.tx_line);
    EXPECT_EQ(r.TxLineNumber, c.number) << c.survey_line;
    EXPECT_EQ(r.P1X, c.stations_at_x ? 30 : c.number) << c.survey_line;
    EXPECT_EQ(r.P1Y, c.stations_at_x ? c.number : 30) << c.survey_line;
    EXPECT_EQ(r.MapP1X, r.P1X);
    EXPECT_EQ(r.PlotPointX, c.stations_at_x ? 20 : c.number);
  }
  EXPECT_EQ(read[1].first.DataType, 2);
  EXPECT_EQ(read[1].first.ArrayTypeName, "Pole-Dipole");
  EXPECT_EQ(read[1].first.TxDipole, 10);  // the row's own SurveyType decides
}

TEST_F(OlderDatabaseTest, ReadingsTakeTheirValuesMaskAndDecay) {
  add_reading("100", "RAW");
  add_reading("100", "raw");
  add_reading("100", "");
  add_reading("L3S", "RAW");
  db::ReadingWithTexts earlier;
  earlier.Component = "Hz";
  earlier.GeometricFactor = 5;
  earlier.MxStart = 3;
  earlier.Comments = "left over";
  const auto read = read_all(earlier);
  ASSERT_EQ(read.size(), 4u);
  const db::ReadingWithTexts& r = read[0].first;
  EXPECT_EQ(r.UseIP, -1);
  EXPECT_EQ(read[1].first.UseIP, 0);
  EXPECT_EQ(read[2].first.UseIP, 0);
  EXPECT_FLOAT_EQ(r.TransmitterCurrent, 2500);
  EXPECT_EQ(r.PlotPoint, 25);  // from the readings, not the mask table
  EXPECT_EQ(r.NLevel, 2);
  EXPECT_EQ(r.ApparentResistivityError, -99999);
  EXPECT_EQ(r.SD, 0.5);
  EXPECT_EQ(r.RepeatCount, 4);
  EXPECT_EQ(r.C1Z, -1e32);
  EXPECT_EQ(r.RxDipole, 10);
  EXPECT_EQ(r.Dipole, 10);
  ASSERT_EQ(r.NumSamples, 3);
  EXPECT_EQ(r.ReadingData.at(4, 1), 12);  // M2
  EXPECT_EQ(r.ReadingData.at(6, 3), 14);  // M4
  EXPECT_EQ(r.ReadingData.at(1, 3), 70);
  EXPECT_EQ(r.TimeWindows, 17);
  EXPECT_EQ(r.TimeWindowsName, "Corvel windows");
  // Nothing is carried over from the record's earlier use.
  EXPECT_EQ(r.Component, "");
  EXPECT_EQ(r.GeometricFactor, 0);
  EXPECT_EQ(r.MxStart, 0);
  EXPECT_EQ(r.Comments, "");
  // A TEM line keeps the record's dipoles.
  EXPECT_EQ(read[3].first.ArrayTypeName, "TEM");
  EXPECT_EQ(read[3].first.TxDipole, 0);
  // One node per line under the root, found again by a second merge.
  EXPECT_EQ(read[0].second, read[1].second);
  EXPECT_NE(read[0].second, read[3].second);
  const auto again = read_all();
  EXPECT_EQ(again[0].second, read[0].second);
  auto nodes =
      db().OpenRecordset("SELECT COUNT(*) FROM [Survey Structure] WHERE Owner = ?", {Value(root_)});
  EXPECT_EQ(nodes.Fields(0).value().as_long(), 2);
}

TEST_F(OlderDatabaseTest, ALineMissingFromTheListIsTimeDomainDipoleDipole) {
  add_reading("999N", "RAW");
  const auto read = read_all();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].first.DataType, 1);
  EXPECT_EQ(read[0].first.DataTypeName, "Time Domain");
  EXPECT_EQ(read[0].first.ArrayTypeName, "Dipole-Dipole");
}

}  // namespace
}  // namespace orvex::import::testing

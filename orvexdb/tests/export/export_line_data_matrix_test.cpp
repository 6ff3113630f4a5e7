// The line data matrix of the exchange export over a survey database: which rows are
// output, where they are placed, what their entries sum, and the windows, elevations
// and failures of a line.
#include "export/exchange/line_data_matrix.h"
#include "export/exchange/line_matrix_walk.h"
#include "export/exchange/line_record_finishing.h"
#include "export/output_window_state.h"
#include "export/selection/output_selection_state.h"

#include "../support/survey_db_test_support.h"
#include "export_reading_rows.h"
#include "window_set_test_rows.h"
#include "press_options_test_support.h"

#include "db/survey_database.h"
#include "processing/decay/decay_matrix.h"
#include "processing/processing_state.h"
#include "util/runtime/program_preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using kestrine::dao::Value;
using LineMatrixColumns = std::map<std::string, Value>;

struct LineMatrixWalkResult {
  int32_t ndata = 0, nTxLoc = 1, indDataType = -1;
};

class LineMatrixTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    ctx.n_levels = &levels;
    ctx.matrix = &matrix;
    ctx.elevations = &elevations;
    reset_output_window_state();
    reset_press_options_test();
    util::reset_program_preferences();
    processing::reset_processing_state();
    set_id = testing::add_stored_window_set(db(), "three", 10, 15, 25, {15, 25, 35}, {10, 10, 10});
    processing::TimeWindowSet& set = processing::current_window_set();
    set.NumWindows = 3;
    set.ID = set_id;
    set.Windows = {15, 25, 35};
    set.Widths = {10, 10, 10};
    set.MxStart = 15;
    set.MxEnd = 25;
    ctx.survey_type = 1;
    ctx.data_type = 1;
  }
  void TearDown() override {
    reset_output_window_state();
    reset_press_options_test();
    processing::reset_processing_state();
    util::reset_program_preferences();
    SurveyDbTest::TearDown();
  }

  // A used dipole-dipole time-domain reading: C1 0, C2 -10, P1 20, P2 30 on the line y
  // 0 at elevation 100, Vp 100 mV at 1000 mA; with the given columns changed.
  void row(const LineMatrixColumns& changes = {}) {
    LineMatrixColumns c{{"Owner", Value(1)},
                        {"DataType", Value(1)},
                        {"SurveyType", Value(1)},
                        {"UseReading", Value(true)},
                        {"UseRes", Value(true)},
                        {"UseIP", Value(false)},
                        {"TransmitterCurrent", Value(1000.0)},
                        {"PrimaryVoltage", Value(100.0)},
                        {"ApparentResistivity", Value(75.0)},
                        {"TxLine", Value("100N")},
                        {"RxLine", Value("100N")},
                        {"TxLineNumber", Value(100.0)},
                        {"RxLineNumber", Value(100.0)},
                        {"ReadingDateTime", Value(45000.0)},
                        {"PlotPoint", Value(25.0)},
                        {"PseudoDepth", Value(10.0)},
                        {"NLevel", Value(2.0)},
                        {"RepeatCount", Value(1)},
                        {"PlotPointX", Value(25.0)},
                        {"PlotPointY", Value(0.0)},
                        {"SD", Value(0.5)},
                        {"SelfPotential", Value(1.0)},
                        {"TelluricAmplitude", Value(0.0)},
                        {"RateOfDecay", Value(0.0)},
                        {"AreaOfDecay", Value(0.0)}};
    const char* names[] = {"C1", "C2", "P1", "P2"};
    const double stations[] = {0, -10, 20, 30};
    for (int i = 0; i < 4; ++i) {
      const std::string n = names[i];
      c[n] = c[n + "X"] = Value(stations[i]);
      c[n + "Y"] = c[n + "Depth"] = Value(0.0);
      c[n + "Z"] = Value(100.0);
      c[n + "electrodeID"] = Value(0);
    }
    for (const auto& [name, value] : changes) c[name] = value;
    std::string list, marks;
    std::vector<Value> values;
    for (const auto& [name, value] : c) {
      list += (list.empty() ? "" : ", ") + name;
      marks += marks.empty() ? "?" : ", ?";
      values.push_back(value);
    }
    db().Execute("INSERT INTO [Readings Data Table] (" + list + ") VALUES (" + marks + ")", values);
  }
  LineMatrixColumns with_decay(std::vector<float> working, LineMatrixColumns c = {}) {
    c["UseIP"] = Value(true);
    c["ReadingData"] = Value(testing::working_decay(working));
    c["NumSamples"] = Value(3);
    c["SamplesPerSecond"] = Value(0.0);
    c["TimeWindows"] = Value(set_id);
    c["EMC_apply"] = Value(0);
    return c;
  }

  LineMatrixWalkResult walk(const std::string& rxch = "100N", int32_t numWin = 0) {
    auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY ReadingID");
    long rows = 0;
    if (!rs.IsEOF()) {
      rs.MoveLast();
      rows = rs.RecordCount();
    }
    const int32_t n = processing::current_window_set().NumWindows;
    prepare_line_matrix(matrix, static_cast<int32_t>(rows), n);
    processing::DecayOutputs work = ctx.data_type == 2
                                        ? processing::DecayOutputs::frequency_rows(3, n)
                                        : processing::DecayOutputs::windows(n);
    LineMatrixWalkResult r;
    ctx.options = test_options();
    get_geosoft_output_data(rs, ctx, rxch, numWin, r.indDataType, work, r.ndata, r.nTxLoc);
    return r;
  }
  std::vector<int32_t> order() const {
    const LineDataMatrix& m = matrix;
    return {m.line_order.begin() + 1, m.line_order.begin() + 1 + m.line_entry_count};
  }
  const LineEntry& entry(int32_t k) const {
    return matrix.line_entries.at(static_cast<std::size_t>(k));
  }

  // The run's N-levels, the line's matrix and its elevation points, which the walk
  // fills.
  NLevelList levels;
  LineDataMatrix matrix;
  OutputElevationList elevations;
  LineMatrixContext ctx;
  int32_t set_id = 0;
};

// An entry started in a matrix an earlier line filled is cleared, with a window table of
// zeros of the new line's count, whether the line was prepared anew or its count reset.
TEST(LineDataMatrix, AStartedEntryHoldsNothingOfAnEarlierLine) {
  struct Case {
    const char* what;
    int32_t rows, windows;  // of the second line
    bool prepared;          // prepared anew, else its count reset and window count kept
    bool inserted;
  };
  const Case cases[] = {
      {"more windows", 2, 5, true, false},     {"fewer windows", 2, 1, true, true},
      {"no windows", 3, 0, true, false},       {"more rows than the matrix held", 9, 3, true, true},
      {"the count reset", 2, 3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineDataMatrix m;
    prepare_line_matrix(m, 2, 3);
    for (int32_t k = 1; k <= 3; ++k) {
      LineEntry& e = line_entry(m, add_line_entry(m));
      e.RxLine = "a line label longer than a short string's own storage";
      e.C1 = 100.0 * k;
      e.VpCount = 4;
      e.ResDiff = 1.5;
      for (int32_t w = 1; w <= 3; ++w) e.window_table(w, 1) = 7.0f;
    }
    if (c.prepared)
      prepare_line_matrix(m, c.rows, c.windows);
    else
      m.line_entry_count = 0;
    const int32_t windows = c.prepared ? c.windows : 3;
    for (int32_t k = 1; k <= c.rows; ++k) {
      const LineEntry& e = c.inserted ? insert_line_entry(m, 1) : line_entry(m, add_line_entry(m));
      EXPECT_EQ(e.RxLine, "") << k;
      EXPECT_EQ(e.C1, 0) << k;
      EXPECT_EQ(e.VpCount, 0) << k;
      EXPECT_EQ(e.ResDiff, 0) << k;
      ASSERT_EQ(e.window_table.rows(), windows) << k;
      for (int32_t w = 1; w <= windows; ++w)
        for (int32_t f = 0; f <= 3; ++f) EXPECT_EQ(e.window_table(w, f), 0.0f) << k << "," << w;
    }
  }
}

// The entries of a line share one array of window cells: each entry's table is its own
// part of it, in a line long enough for the array to be faulted in beside the walk and in
// one grown past the rows it was prepared for, and a copy of an entry keeps its windows
// after the matrix is prepared for the next line.
TEST(LineDataMatrix, EachEntryHoldsItsOwnWindowsAndACopyKeepsThem) {
  for (const int32_t rows : {3, 30'000}) {
    SCOPED_TRACE(rows);
    LineDataMatrix m;
    const int32_t windows = 20;
    prepare_line_matrix(m, rows, windows);
    const int32_t made = rows + 5;  // past the prepared rows: those hold their own cells
    for (int32_t k = 1; k <= made; ++k) {
      LineEntry& e = k % 2 == 0 ? insert_line_entry(m, 1) : line_entry(m, add_line_entry(m));
      for (int32_t w = 1; w <= windows; ++w)
        for (int32_t f = 0; f <= 3; ++f) e.window_table(w, f) = static_cast<float>(k * 100 + w + f);
    }
    const auto value = [](int32_t k, int32_t w, int32_t f) {
      return static_cast<float>(k * 100 + w + f);
    };
    int32_t wrong = 0;
    for (int32_t k = 1; k <= made; ++k)
      for (int32_t w = 1; w <= windows; ++w)
        for (int32_t f = 0; f <= 3; ++f)
          wrong += line_entry(m, k).window_table(w, f) != value(k, w, f);
    EXPECT_EQ(wrong, 0);
    const LineEntry first = line_entry(m, 1);
    const LineEntry last = line_entry(m, made);
    prepare_line_matrix(m, 2, 4);
    line_entry(m, add_line_entry(m)).window_table(1, 1) = -1.0f;
    ASSERT_EQ(first.window_table.rows(), windows);
    EXPECT_EQ(first.window_table(1, 1), value(1, 1, 1));
    EXPECT_EQ(first.window_table(windows, 3), value(1, windows, 3));
    EXPECT_EQ(last.window_table(windows, 0), value(made, windows, 0));
    EXPECT_EQ(line_entry(m, 1).window_table.rows(), 4);
  }
}

// ---- Placement and averaging ---------------------------------------------------------

struct LineMatrixPlacementCase {
  const char* name;
  int32_t survey_type;
  int32_t output_average;
  std::vector<LineMatrixColumns> rows;
  std::vector<int32_t> order;
  int32_t nTxLoc;
};

class LineMatrixPlacement : public LineMatrixTest,
                            public ::testing::WithParamInterface<LineMatrixPlacementCase> {};

TEST_P(LineMatrixPlacement, PlacesRowsByTheirKeys) {
  const LineMatrixPlacementCase& c = GetParam();
  ctx.survey_type = c.survey_type;
  test_options().output_average = c.output_average;
  for (const LineMatrixColumns& r : c.rows) row(r);
  const LineMatrixWalkResult r = walk();
  EXPECT_EQ(r.ndata, static_cast<int32_t>(c.rows.size()));
  EXPECT_EQ(order(), c.order);
  EXPECT_EQ(r.nTxLoc, c.nTxLoc);
}

LineMatrixColumns line_matrix_rip(double line, double p1) {
  return {{"SurveyType", Value(9)},  {"RxLineNumber", Value(line)}, {"P1", Value(p1)},
          {"Dipole", Value(25.0)},   {"RxOffsetX", Value(0.0)},     {"RxOffsetY", Value(0.0)},
          {"Component", Value("Hz")}};
}
LineMatrixColumns line_matrix_csem(const char* component) {
  return {{"SurveyType", Value(10)}, {"Component", Value(component)}, {"UNIXTime", Value(1.0e9)}};
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LineMatrixPlacement,
    ::testing::Values(
        LineMatrixPlacementCase{"RepeatsAveraged", 1, 1, {{}, {}}, {1}, 1},
        LineMatrixPlacementCase{"RepeatsApartLaterFirst", 1, 0, {{}, {}}, {2, 1}, 1},
        LineMatrixPlacementCase{"JustBelowJoins", 1, 1, {{}, {{"C1", Value(-0.005)}}}, {1}, 1},
        LineMatrixPlacementCase{
            "JustAboveStartsNew", 1, 1, {{}, {{"C1", Value(0.005)}}}, {1, 2}, 2},
        LineMatrixPlacementCase{
            "CsemComponents",
            10,
            1,
            {line_matrix_csem("A"), line_matrix_csem("B"), line_matrix_csem("A")},
            {1, 2, 3},
            1},
        LineMatrixPlacementCase{
            "RipByLineThenP1",
            9,
            1,
            {line_matrix_rip(200, 10), line_matrix_rip(100, 30), line_matrix_rip(100, 20)},
            {3, 2, 1},
            1},
        LineMatrixPlacementCase{"AscendingTransmitters",
                                1,
                                1,
                                {{}, {{"C1", Value(10.0)}}, {{"C1", Value(20.0)}}},
                                {1, 2, 3},
                                3},
        LineMatrixPlacementCase{"LowerTransmitterFirst",
                                1,
                                1,
                                {{{"C1", Value(10.0)}}, {{"C1", Value(20.0)}}, {}},
                                {3, 1, 2},
                                2},
        // Each repeat goes before the first reading of its stations: a, b, c give b, c, a.
        LineMatrixPlacementCase{"ThreeRepeatsApart", 1, 0, {{}, {}, {}}, {2, 3, 1}, 1},
        // A station just below another record's, after rows placed without one: the
        // rows before and after it keep the order of the walk back from the last entry.
        LineMatrixPlacementCase{"JustBelowAmongOthersAveraged",
                                1,
                                1,
                                {{},
                                 {{"C1", Value(10.0)}},
                                 {{"C1", Value(20.0)}},
                                 {{"C1", Value(9.995)}},
                                 {{"C1", Value(15.0)}},
                                 {{"C1", Value(10.0)}}},
                                // The joined entry takes the stations of its last row.
                                {1, 2, 5, 4, 3},
                                5},
        LineMatrixPlacementCase{"JustBelowAmongOthersApart",
                                1,
                                0,
                                {{},
                                 {{"C1", Value(10.0)}},
                                 {{"C1", Value(20.0)}},
                                 {{"C1", Value(9.995)}},
                                 {{"C1", Value(15.0)}},
                                 {{"C1", Value(10.0)}}},
                                {1, 4, 6, 2, 5, 3},
                                4},
        // A repeat of another component goes after the last entry of its stations.
        LineMatrixPlacementCase{"CsemRepeatsApart",
                                10,
                                0,
                                {line_matrix_csem("A"), line_matrix_csem("B"),
                                 line_matrix_csem("A"), line_matrix_csem("A")},
                                {1, 2, 4, 3},
                                1}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// A voltage of -9999 is the missing-value marker: no resistivity is formed from it, the
// reading keeps its place and its other values, and a repeat with a voltage gives the
// entry its resistivity.
TEST_F(LineMatrixTest, AMissingVoltageGivesAMissingResistivity) {
  for (int32_t average : {0, 1}) {
    test_options().output_average = average;
    db().Execute("DELETE FROM [Readings Data Table]");
    row({{"PrimaryVoltage", Value(-9999.0)}});
    row();
    row({{"C1", Value(5.0)}, {"C1X", Value(5.0)}, {"PrimaryVoltage", Value(-99999.0)}});
    walk();
    // Entries in the order of their first rows.
    const LineEntry& first = entry(1);
    const LineEntry& with_voltage = entry(average ? 1 : 2);
    const LineEntry& without = entry(average ? 2 : 3);
    ASSERT_EQ(matrix.line_entry_count, average ? 2 : 3);
    EXPECT_EQ(first.ResNoVoltageCount, 1);
    EXPECT_EQ(without.ResCount, 0);
    ASSERT_TRUE(finish_line_records(matrix, {LineWindowSets{}, 1, 1, false}, test_options()));
    EXPECT_EQ(without.FormedResistivity, -99999) << average;
    EXPECT_EQ(without.UseRes, 0);
    if (average) {
      EXPECT_EQ(without.UseReading, -1);
    } else {
      EXPECT_EQ(first.FormedResistivity, -99999);
    }
    // A repeat with a voltage gives its entry the resistivity the voltage forms, and its
    // voltage alone makes the entry's voltage.
    EXPECT_EQ(with_voltage.ResCount, 1);
    EXPECT_NEAR(with_voltage.FormedResistivity, 75.398, 5e-4) << average;
    EXPECT_DOUBLE_EQ(with_voltage.PrimaryVoltage, 100.0) << average;
    EXPECT_DOUBLE_EQ(without.PrimaryVoltage, -9999.0) << average;
  }
}

TEST_F(LineMatrixTest, AveragedRepeatsSumTheirCurrentsAndStartClearedOnEveryLine) {
  test_options().output_average = 1;
  row({{"ApparentResistivityModel", Value(110.0)}, {"ApparentResistivityError", Value(2.0)}});
  row({{"TransmitterCurrent", Value(500.0)},
       {"Tau", Value(2.0)},
       {"ApparentResistivityError", Value(0.0)}});
  for (int line = 0; line < 2; ++line) {
    walk();
    ASSERT_EQ(matrix.line_entry_count, 1);
    EXPECT_EQ(entry(1).CurrentCount, 2);
    EXPECT_FLOAT_EQ(entry(1).TransmitterCurrent, 1500.0f);
    // A Null Tau still counts the row among the voltages.
    EXPECT_EQ(entry(1).VpCount, 2);
    EXPECT_FLOAT_EQ(entry(1).Tau, 2.0f);
    EXPECT_EQ(entry(1).ResCount, 2);
    // Only values that can stand for a model or an error are counted.
    EXPECT_EQ(entry(1).ResModelCount, 1);
    EXPECT_DOUBLE_EQ(entry(1).ApparentResistivityModel, 110);
    EXPECT_EQ(entry(1).ResErrorCount, 1);
    EXPECT_DOUBLE_EQ(entry(1).ApparentResistivityError, 2);
  }
}

// ---- Rows left out, and the pole rule ------------------------------------------------

struct LineMatrixFilterCase {
  const char* name;
  int32_t data_type;
  int32_t numWin;
  LineMatrixColumns columns;
  int32_t ndata;
};

class LineMatrixFilter : public LineMatrixTest,
                         public ::testing::WithParamInterface<LineMatrixFilterCase> {};

TEST_P(LineMatrixFilter, OutputsOnlyUsableRows) {
  const LineMatrixFilterCase& c = GetParam();
  ctx.data_type = c.data_type;
  LineMatrixColumns columns = c.columns;
  if (columns.count("TimeWindows") && columns["TimeWindows"].as_long() == 0)
    columns["TimeWindows"] = Value(set_id);
  row(columns);
  EXPECT_EQ(walk("100N", c.numWin).ndata, c.ndata);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LineMatrixFilter,
    ::testing::Values(
        LineMatrixFilterCase{"Plain", 1, 0, {}, 1},
        LineMatrixFilterCase{"NoCurrent", 1, 0, {{"TransmitterCurrent", Value(0.0)}}, 0},
        LineMatrixFilterCase{
            "NoVoltageButResistivity", 1, 0, {{"PrimaryVoltage", Value(-9999.0)}}, 1},
        LineMatrixFilterCase{
            "NoVoltageNoResistivity",
            1,
            0,
            {{"PrimaryVoltage", Value(-9999.0)}, {"ApparentResistivity", Value(-9999.0)}},
            0},
        LineMatrixFilterCase{"ResistivityNotUsed", 1, 0, {{"UseRes", Value(false)}}, 0},
        LineMatrixFilterCase{
            "OtherWindowSet", 2, 0, {{"DataType", Value(2)}, {"TimeWindows", Value(999)}}, 0},
        LineMatrixFilterCase{
            "OtherWindowSetMerged", 2, 3, {{"DataType", Value(2)}, {"TimeWindows", Value(999)}}, 1},
        LineMatrixFilterCase{
            "ChosenWindowSet", 2, 0, {{"DataType", Value(2)}, {"TimeWindows", Value(0)}}, 1}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(LineMatrixTest, OutputFlagValuesKeepsRowsTheFlagsLeaveOut) {
  test_options().output_flag_values = -1;
  row({{"UseReading", Value(false)}});
  EXPECT_EQ(walk().ndata, 1);
}

struct LineMatrixPoleCase {
  const char* name;
  int32_t survey_type;
  int16_t ignore_fixed;
  LineMatrixColumns columns;
  double c2, c2x, p2, p2x;
};

class LineMatrixPoles : public LineMatrixTest,
                        public ::testing::WithParamInterface<LineMatrixPoleCase> {};

TEST_P(LineMatrixPoles, RemoteElectrodesTakeTheirPartnersPlace) {
  const LineMatrixPoleCase& c = GetParam();
  ctx.survey_type = c.survey_type;
  ctx.ignore_fixed_electrodes = c.ignore_fixed;
  row(c.columns);
  walk();
  EXPECT_DOUBLE_EQ(entry(1).C2, c.c2);
  EXPECT_DOUBLE_EQ(entry(1).C2X, c.c2x);
  EXPECT_DOUBLE_EQ(entry(1).P2, c.p2);
  EXPECT_DOUBLE_EQ(entry(1).P2X, c.p2x);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LineMatrixPoles,
    ::testing::Values(
        LineMatrixPoleCase{"PoleDipoleRemoteC2", 2, 0, {{"C2", Value(-99999.0)}}, 0, 0, 30, 30},
        LineMatrixPoleCase{"PoleDipoleFixedC2", 2, -1, {}, 0, 0, 30, 30},
        LineMatrixPoleCase{
            "PoleDipoleKeepsRemoteP2", 2, 0, {{"P2", Value(-99999.0)}}, -10, -10, -99999, 30},
        LineMatrixPoleCase{"DipolePoleRemoteP2", 8, 0, {{"P2", Value(-99999.0)}}, -10, -10, 20, 20},
        LineMatrixPoleCase{
            "DipoleDipoleKeepsRemoteC2", 1, 0, {{"C2", Value(-99999.0)}}, -99999, -10, 30, 30}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// ---- Resistivity and rounding ---------------------------------------------------------

struct LineMatrixResistivityCase {
  const char* name;
  int32_t data_type;
  LineMatrixColumns columns;
  double resistivity;
};

class LineMatrixResistivity : public LineMatrixTest,
                              public ::testing::WithParamInterface<LineMatrixResistivityCase> {};

TEST_P(LineMatrixResistivity, AddsTheResistivityOfTheElectrodes) {
  const LineMatrixResistivityCase& c = GetParam();
  ctx.data_type = c.data_type;
  LineMatrixColumns columns = c.columns;
  columns["DataType"] = Value(c.data_type);
  row(columns);
  walk();
  EXPECT_EQ(entry(1).ResCount, 1);
  EXPECT_NEAR(entry(1).FormedResistivity, c.resistivity, 5e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LineMatrixResistivity,
    ::testing::Values(
        LineMatrixResistivityCase{"TimeDomain", 1, {}, 75.398},
        LineMatrixResistivityCase{"FrequencyDomain", 2, {}, 59.218},
        // Receivers on the transmitters' bisector give no factor: the stored value counts.
        LineMatrixResistivityCase{"NoFactor",
                                  1,
                                  {{"C1X", Value(-10.0)},
                                   {"C2X", Value(10.0)},
                                   {"P1X", Value(0.0)},
                                   {"P1Y", Value(-5.0)},
                                   {"P2X", Value(0.0)},
                                   {"P2Y", Value(5.0)}},
                                  75.0}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct LineMatrixRoundingCase {
  const char* name;
  const char* column;
  double stored;
  double rounded;
};

class LineMatrixRounding : public LineMatrixTest,
                           public ::testing::WithParamInterface<LineMatrixRoundingCase> {};

TEST_P(LineMatrixRounding, RoundsHalvesToEven) {
  const LineMatrixRoundingCase& c = GetParam();
  row({{c.column, Value(c.stored)}});
  walk();
  const double got =
      std::string(c.column) == "PseudoDepth" ? entry(1).PseudoDepth : entry(1).NLevel;
  EXPECT_DOUBLE_EQ(got, c.rounded);
  ASSERT_EQ(levels.n_level_count, 1);
  EXPECT_DOUBLE_EQ(levels.n_level_values[0], entry(1).NLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LineMatrixRounding,
    ::testing::Values(LineMatrixRoundingCase{"DepthHalfDown", "PseudoDepth", 12.25, 12.2},
                      LineMatrixRoundingCase{"DepthHalfUp", "PseudoDepth", 12.35, 12.4},
                      LineMatrixRoundingCase{"LevelHalfUp", "NLevel", 2.375, 2.38},
                      LineMatrixRoundingCase{"LevelHalfDown", "NLevel", 2.125, 2.12}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// ---- Chargeability and windows --------------------------------------------------------

TEST_F(LineMatrixTest, StoredMxStandsInWhenTheDecayGivesNone) {
  LineMatrixColumns c = with_decay({5, 5, 5});
  c["ReadingData"] = Value();
  c["Mx"] = Value(7.0);
  c["MxModel"] = Value(0.0);
  c["MxError"] = Value(-1.0);
  row(c);
  walk();
  EXPECT_EQ(entry(1).IPCount, 1);
  EXPECT_DOUBLE_EQ(entry(1).Mx, 7.0);
  // A model Mx of 0 is a value; an error of -1 is none.
  EXPECT_EQ(entry(1).MxModelCount, 1);
  EXPECT_EQ(entry(1).MxErrorCount, 0);
}

struct LineMatrixMxCase {
  const char* name;
  int32_t positive_only, output_average;
  int16_t flag_values;
  int32_t ip_count;
};

class LineMatrixMx : public LineMatrixTest,
                     public ::testing::WithParamInterface<LineMatrixMxCase> {};

TEST_P(LineMatrixMx, ZeroMxWithPositiveOnly) {
  const LineMatrixMxCase& c = GetParam();
  test_options().positive_mx_only = c.positive_only;
  test_options().output_average = c.output_average;
  test_options().output_flag_values = c.flag_values;
  row(with_decay({0, 0, 0}));
  walk();
  EXPECT_EQ(entry(1).IPCount, c.ip_count);
  // A rejected Mx adds no windows.
  EXPECT_FLOAT_EQ(entry(1).window_table(1, 0), c.ip_count == 0 ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Rows, LineMatrixMx,
                         ::testing::Values(LineMatrixMxCase{"Rejected", 1, 0, 0, 0},
                                           LineMatrixMxCase{"AnyMx", 0, 0, 0, 1},
                                           LineMatrixMxCase{"Averaging", 1, 1, 0, 1},
                                           LineMatrixMxCase{"FlagValues", 1, 0, -1, 1}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(LineMatrixTest, TimeWindowsSumValuesAndSkipMissingOnes) {
  test_options().output_average = 1;
  row(with_decay({10, 20, -9999}));
  row(with_decay({12, 22, 30}));
  walk();
  const WindowTable& w = entry(1).window_table;
  EXPECT_FLOAT_EQ(w(1, 0), 2);
  EXPECT_FLOAT_EQ(w(1, 1), 22);
  EXPECT_FLOAT_EQ(w(2, 1), 42);
  EXPECT_FLOAT_EQ(w(3, 0), 1);
  EXPECT_FLOAT_EQ(w(3, 1), 30);
  EXPECT_EQ(entry(1).IPCount, 2);
}

TEST_F(LineMatrixTest, UnaveragedWindowsCarryTheRowsFlags) {
  test_options().output_flag_values = -1;
  row(with_decay({10, 20, -9999}, {{"UseRes", Value(false)}}));
  walk();
  const LineEntry& e = entry(1);
  EXPECT_FLOAT_EQ(e.window_table(2, 1), 20);
  EXPECT_FLOAT_EQ(e.window_table(3, 0), 0);
  EXPECT_EQ(e.UseReading, -1);
  EXPECT_EQ(e.UseRes, 0);
  EXPECT_EQ(e.UseIP, -1);
}

// A frequency-domain reading: frequencies, amplitudes 2, phases in mrad and sixth values
// as given.
kestrine::dao::Bytes line_matrix_spectrum(std::vector<float> frequencies, std::vector<float> phases,
                                          std::vector<float> sixth) {
  processing::DecayMatrix m;
  m.resize(static_cast<int32_t>(frequencies.size()));
  for (int32_t i = 1; i <= m.windows(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    m.at(1, i) = frequencies[k];
    m.at(2, i) = 0;
    m.at(3, i) = phases[k];
    m.at(4, i) = m.at(5, i) = 2.0f;
    m.at(6, i) = sixth[k];
  }
  return processing::encode_decay(m);
}

TEST_F(LineMatrixTest, FrequencyWindowsMatchTheOutputFrequencies) {
  processing::TimeWindowSet& set = processing::current_window_set();
  set.NumWindows = 4;
  set.Windows = {0.0f, 0.125f, 0.375f, 0.625f};
  set.Widths = {0, 0, 0, 0};
  ctx.data_type = 2;
  test_options().output_average = 1;
  for (int pass = 0; pass < 2; ++pass) {
    LineMatrixColumns c{{"DataType", Value(2)},         {"UseIP", Value(true)},
                        {"NumSamples", Value(4)},       {"SamplesPerSecond", Value(0.0)},
                        {"TimeWindows", Value(set_id)}, {"EMC_apply", Value(0)}};
    // The second reading lacks the third output frequency and has a negative sixth value
    // at the base frequency.
    c["ReadingData"] = Value(
        pass == 0
            ? line_matrix_spectrum({0.0f, 0.125f, 0.375f, 0.625f}, {0, 0, 100, 10}, {1, 1, 1, 1})
            : line_matrix_spectrum({0.0f, 0.125f, 0.4f, 0.625f}, {0, 0, 100, 10}, {1, -1, 1, 1}));
    row(c);
  }
  walk();
  const WindowTable& w = entry(1).window_table;
  EXPECT_EQ(entry(1).IPCount, 2);
  EXPECT_FLOAT_EQ(w(1, 0), 2);
  EXPECT_FLOAT_EQ(w(2, 0), 2);
  EXPECT_FLOAT_EQ(w(2, 1), 4);  // "Real/Imaginary": amplitude 2 at phase 0, twice
  EXPECT_FLOAT_EQ(w(2, 2), 0);
  EXPECT_FLOAT_EQ(w(2, 3), -9999);
  EXPECT_FLOAT_EQ(w(3, 0), 1);
  EXPECT_NEAR(w(3, 1), 2 * std::cos(0.1), 1e-5);
  EXPECT_NEAR(w(3, 2), 2 * std::sin(0.1), 1e-5);
  EXPECT_FLOAT_EQ(w(4, 0), 2);
  EXPECT_FLOAT_EQ(w(4, 3), 2);
}

// ---- Elevations, TEM and failures -----------------------------------------------------

struct LineMatrixElevationCase {
  const char* name;
  const char* rxch;
  double first_x, first_y;
};

class LineMatrixElevations : public LineMatrixTest,
                             public ::testing::WithParamInterface<LineMatrixElevationCase> {};

TEST_P(LineMatrixElevations, OrdersPointsByTheLineDirection) {
  const LineMatrixElevationCase& c = GetParam();
  test_options().use_elevations = 1;
  row({{"C1Y", Value(500.0)}});
  walk(c.rxch);
  const OutputElevationList& list = elevations;
  ASSERT_EQ(list.count, 4);
  EXPECT_DOUBLE_EQ(list.rows[0][0], c.first_x);
  EXPECT_DOUBLE_EQ(list.rows[0][1], c.first_y);
  EXPECT_DOUBLE_EQ(list.rows[0][2], 100);
}

INSTANTIATE_TEST_SUITE_P(Rows, LineMatrixElevations,
                         ::testing::Values(LineMatrixElevationCase{"East", "100E", 0, -10},
                                           LineMatrixElevationCase{"West", "100W", 0, -10},
                                           LineMatrixElevationCase{"LowerCase", "100e", -10, 0},
                                           LineMatrixElevationCase{"Empty", "", -10, 0}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(LineMatrixTest, DownholeElectrodesTakeMinusTheirDepth) {
  test_options().use_elevations = 1;
  row({{"P1electrodeID", Value(3)},
       {"P1Depth", Value(40.0)},
       {"P2electrodeID", Value()},
       {"P2Depth", Value(50.0)}});
  walk();
  EXPECT_DOUBLE_EQ(entry(1).C1Z, 100);
  EXPECT_DOUBLE_EQ(entry(1).P1Z, -40);
  EXPECT_DOUBLE_EQ(entry(1).P2Z, -50);
}

TEST_F(LineMatrixTest, NullColumnsWithoutARuleRaise) {
  for (const char* column : {"PlotPointX", "C1", "RepeatCount", "SD"}) {
    SCOPED_TRACE(column);
    db().Execute("DELETE FROM [Readings Data Table]");
    row({{column, Value()}});
    EXPECT_ANY_THROW(walk());
  }
}

TEST_F(LineMatrixTest, TemReadingsBeyondTheOutputWindowsAreLeftOutAndCounted) {
  ctx.survey_type = 4;
  const LineMatrixColumns tem{{"SurveyType", Value(4)},     {"UseIP", Value(true)},
                              {"ReadingChannel", Value(1)}, {"Gain", Value(1.0)},
                              {"RampWidth", Value(0.1)},    {"TxFreq", Value(25.0)},
                              {"Component", Value("Z")},    {"PlotPointX", Value()}};
  LineMatrixColumns series = tem;
  series["SamplesPerSecond"] = Value(1000.0);
  series["NumSamples"] = Value(3);
  series["ReadingData"] = Value(processing::encode_samples({1.5f, 2.5f, 3.5f}));
  LineMatrixColumns too_long = series;
  too_long["NumSamples"] = Value(5);
  too_long["ReadingData"] = Value(processing::encode_samples({1, 2, 3, 4, 5}));
  LineMatrixColumns decay = with_decay({7, 8, 9}, tem);
  row(series);
  row(too_long);
  row(decay);
  int32_t left_out = 0;
  ctx.tem_readings_left_out = &left_out;
  const LineMatrixWalkResult r = walk();
  EXPECT_EQ(r.ndata, 2);
  EXPECT_EQ(left_out, 1);
  ASSERT_EQ(order(), (std::vector<int32_t>{1, 2}));
  EXPECT_FLOAT_EQ(entry(1).window_table(3, 1), 3.5f);
  EXPECT_EQ(entry(1).CurrentCount, 1);
  EXPECT_FLOAT_EQ(entry(2).window_table(2, 1), 8);
  EXPECT_EQ(entry(2).Component, "Z");
  EXPECT_EQ(tem_readings_left_out_message(1),
            "1 TEM readings with more samples than the output windows were not exported");
}

// ---- Clip limits ----------------------------------------------------------------------

struct LineMatrixClipCase {
  const char* name;
  int16_t transform, rx_electrodes;
  double min_x, max_x;
  int32_t ndata;
};

class LineMatrixClip : public LineMatrixTest,
                       public ::testing::WithParamInterface<LineMatrixClipCase> {};

TEST_P(LineMatrixClip, TestsPositionsWhereTheSiteMapShowsThem) {
  const LineMatrixClipCase& c = GetParam();
  test_options().clip_to_limits = -1;
  test_options().clip_rx_electrodes = c.rx_electrodes;
  ctx.use_output_transform = c.transform;
  ctx.output_transform.new_origin_x = 1000;
  geometry::initialise_point_transform(ctx.output_transform);
  set_clip_box(ctx, c.min_x, c.max_x, -10, 10);
  row();
  EXPECT_EQ(walk().ndata, c.ndata);
  // The positions written stay those of the database.
  if (c.ndata == 1) {
    EXPECT_DOUBLE_EQ(entry(1).PlotPointX, 25);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LineMatrixClip,
    ::testing::Values(LineMatrixClipCase{"PlotPointTransformedInside", -1, 0, 1000, 1100, 1},
                      LineMatrixClipCase{"PlotPointTransformedOutside", -1, 0, 0, 100, 0},
                      LineMatrixClipCase{"PlotPointPlain", 0, 0, 0, 100, 1},
                      LineMatrixClipCase{"ReceiversTransformedInside", -1, -1, 1010, 1040, 1},
                      LineMatrixClipCase{"ReceiverOutside", -1, -1, 1025, 1040, 0}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace orvex::output

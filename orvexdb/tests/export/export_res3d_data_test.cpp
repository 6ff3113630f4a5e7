// The data section of a Res3dinv file and its vector pairs, from output records placed
// directly: the header and blocks, the electrode layouts, the values and their fields,
// point electrodes, the locations table, and the pairs by coordinates and by labels.
#include "../support/survey_db_test_support.h"

#include "db/survey_recordsets.h"
#include "dbmaint/locations/location_state.h"
#include "export/error_definitions.h"
#include "export/output_file.h"
#include "export/output_numbers.h"
#include "export/output_window_state.h"
#include "export/res3d/res3d_data_section.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d/res3d_vector_data.h"
#include "export/selection/output_selection_state.h"

#include "progress/recording_progress.h"

#include "res3d_test_files.h"
#include "press_options_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using kestrine::dao::Value;

// Electrodes of a reading, C1, C2, P1, P2, each (x, y, z).
using Res3dLayout = std::array<std::array<double, 3>, 4>;

// A used reading with a voltage, a resistivity, an error and a chargeability, on the
// layout given (a dipole-dipole along y = 0 from x = 0 by default).
OutputReadingRecord res3d_record(const Res3dLayout& e = {
                                     {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}}) {
  OutputReadingRecord r;
  r.DataType = 1;
  r.UseReading = r.UseRes = r.UseIP = -1;
  r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = " 100N ";
  r.TxLineNumber = r.Tx2LineNumber = r.RxLineNumber = r.Rx2LineNumber = 100;
  r.C1X = e[0][0], r.C1Y = e[0][1], r.C1Z = e[0][2];
  r.C2X = e[1][0], r.C2Y = e[1][1], r.C2Z = e[1][2];
  r.P1X = e[2][0], r.P1Y = e[2][1], r.P1Z = e[2][2];
  r.P2X = e[3][0], r.P2Y = e[3][1], r.P2Z = e[3][2];
  r.C1 = r.C1X, r.C2 = r.C2X, r.P1 = r.P1X, r.P2 = r.P2X;
  r.VpCount = 1, r.Vp = 100, r.Current = 2;
  r.ResCount = 1, r.Resistivity = 50;
  r.ResErrorCount = 1, r.ResError = 2.5;
  r.IPCount = 1, r.Mx = 12.5, r.MxError = 0.5;
  return r;
}

const std::string kRes3dDd =
    "4         0.00        0.00       10.00        0.00       20.00        0.00       30.00        "
    "0.00";

class Res3dDataTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    reset_all();
    OutputOptions& o = test_options();
    o.x_rounding = o.y_rounding = 1;
    o.elevation_rounding = 0.1f;
    o.use_elevations = 1;
    run_.mx_start = 120;
    run_.mx_end = 1000;
  }
  void TearDown() override {
    reset_all();
    SurveyDbTest::TearDown();
  }
  static void reset_all() {
    reset_output_window_state();
    reset_press_options_test();
    dbmaint::reset_location_state();
  }
  void select(const std::vector<OutputReadingRecord>& records) {
    auto& s = run_.selection;
    s.output_readings.assign(records.begin(), records.end());
    s.output_reading_count = static_cast<int32_t>(records.size());
  }
  std::vector<std::string> data(int32_t& status) {
    prompt_->clear();
    OutputFile out(path("data.dat"));
    run_.options = test_options();
    output_res3d_data(out, run_, status);
    out.finish();
    return res3d_file_lines(read_file("data.dat"));
  }
  std::vector<std::string> data() {
    int32_t status = 1;
    std::vector<std::string> lines = data(status);
    EXPECT_EQ(status, 0) << (prompt_->texts().empty() ? "" : prompt_->texts()[0]);
    return lines;
  }
  // The lines after the header (four measurement lines, the count and, with IP, the
  // four IP lines).
  std::vector<std::string> data_lines(std::size_t header = 9) {
    const std::vector<std::string> all = data();
    if (all.size() < header) return {"<short file>"};
    return {all.begin() + static_cast<std::ptrdiff_t>(header), all.end()};
  }
  int32_t pairs(bool by_labels = false) {
    int32_t count = -1;
    run_.options = test_options();
    if (by_labels)
      setup_vector_data_DAS(run_, count);
    else
      setup_vector_data(run_, count);
    return count;
  }
  std::vector<std::array<int32_t, 5>> pair_rows() const {
    std::vector<std::array<int32_t, 5>> rows;
    for (const VectorPair& p : run_.vector_pairs.pairs())
      rows.push_back({p.kind, p.first, p.transmitter_order, p.second, p.common});
    return rows;
  }

  // The run the sections are handed.
  Res3dRun run_;
};

// ---- Header and blocks ------------------------------------------------------------------

TEST_F(Res3dDataTest, HeaderAndBlocksFollowTheOptions) {
  const std::string ip_window = "0.120, 0.880";
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> head;  // the lines before the data line
  };
  const std::vector<Case> cases{
      {"resistivity and IP",
       [] {},
       {"11", "0", "Type of data (0=apparent resistivity,1=resistance)", "0", "1", "IP present",
        "Chargeability", "mV/V", ip_window}},
      {"resistivity only",
       [this] { run_.resistivity_only = true; },
       {"11", "0", "Type of data (0=apparent resistivity,1=resistance)", "0", "1"}},
      {"resistances and errors",
       [] {
         test_options().output_secondary = 1;
         test_options().res3d_include_errors = -1;
       },
       {"11", "0", "Type of data (0=apparent resistivity,1=resistance)", "1", "1", "IP present",
        "Chargeability", "mV/V", ip_window, "Error estimate for data present",
        "Type of error estimate (0=same unit as data)", "0"}},
      {"drillhole mode has no measurement lines",
       [] { set_res3d_drillholes_loaded(true); },
       {"1", "IP present", "Chargeability", "mV/V", ip_window}},
      {"another window",
       [this] { run_.mx_start = 450, run_.mx_end = 1100; },
       {"11", "0", "Type of data (0=apparent resistivity,1=resistance)", "0", "1", "IP present",
        "Chargeability", "mV/V", "0.450, 0.650"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all();
    run_ = Res3dRun{};
    run_.mx_start = 120, run_.mx_end = 1000;
    test_options().x_rounding = test_options().y_rounding = 1;
    c.change();
    select({res3d_record()});
    const std::vector<std::string> lines = data();
    ASSERT_EQ(lines.size(), c.head.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), c.head);
  }
}

// ---- Electrode layouts ------------------------------------------------------------------

TEST_F(Res3dDataTest, EachElectrodeLayoutHasItsPrefixAndFields) {
  test_options().res3d_include_errors = 0;
  run_.resistivity_only = true;
  struct Case {
    const char* name;
    Res3dLayout layout;
    bool swap;
    std::string electrodes;
  };
  const std::vector<Case> cases{
      {"dipole-dipole", {{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}}, false, kRes3dDd},
      {"pole-dipole",
       {{{0, 0, 0}, {0.05, 0, 0}, {20, 0, 0}, {30, 0, 0}}},
       false,
       "3         0.00        0.00       20.00        0.00       30.00        0.00"},
      {"pole-pole",
       {{{0, 0, 0}, {0, 0, 0}, {20, 0, 0}, {20.05, 0, 0}}},
       false,
       "2         0.00        0.00       20.00        0.00"},
      // The reciprocal form: the pole P1, then the dipole C1, C2.
      {"dipole-pole",
       {{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 0, 0}}},
       false,
       "3        20.00        0.00        0.00        0.00       10.00        0.00"},
      // A negative geometric term: P1 and P2 exchanged in the line.
      {"reversed receiver", {{{0, 0, 0}, {10, 0, 0}, {30, 0, 0}, {20, 0, 0}}}, false, kRes3dDd},
      {"swapped",
       {{{0, 1, 0}, {10, 2, 0}, {20, 3, 0}, {30, 4, 0}}},
       true,
       "4         1.00        0.00        2.00       10.00        3.00       20.00        4.00     "
       "  30.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_options().res3d_swap_xy = c.swap ? -1 : 0;
    select({res3d_record(c.layout)});
    const std::vector<std::string> lines = data_lines(5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.electrodes + "   5.0000E+1");
  }
}

TEST_F(Res3dDataTest, ZeroTermReadingsAreNeitherCountedNorWrittenNorListed) {
  run_.resistivity_only = true;
  OutputReadingRecord reversed = res3d_record({{{0.4, 0, 0}, {10, 0, 0}, {30, 0, 0}, {20, 0, 0}}});
  reversed.TxLine = "  200N ";
  // P1 and P2 on the symmetry line of the transmitter: no geometric term.
  const OutputReadingRecord symmetric =
      res3d_record({{{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {5, -5, 0}}});
  OutputReadingRecord unused = res3d_record();
  unused.UseReading = 0;
  test_options().move_electrodes = 1;
  select({reversed, symmetric, unused});
  // "Number output" counts every record, written or not.
  auto progress = std::make_shared<kestrine::progress::RecordingProgress>();
  const auto previous = kestrine::progress::install_progress(progress);
  const std::vector<std::string> lines = data();
  kestrine::progress::install_progress(previous);
  EXPECT_EQ(progress->texts(), (std::vector<std::string>{"1", "2", "3"}));
  ASSERT_EQ(lines.size(), 5u + 1);
  EXPECT_EQ(lines[4], "1");
  EXPECT_EQ(lines[5], kRes3dDd + "   5.0000E+1");
  EXPECT_EQ(output_record(run_.selection, 2).UseReading, 0);

  // A row per usable term, written or not, with trimmed names and the moved positions
  // in the record's own order.
  auto rs = db().OpenRecordset(
      "SELECT TxLine, RxLine, C1X, P1X, P2X FROM [RESINV3D Locations Table] ORDER BY ID");
  std::vector<std::string> rows;
  for (; !rs.IsEOF(); rs.MoveNext())
    rows.push_back(rs.Fields(0).value().as_text() + " " + rs.Fields(1).value().as_text() + " " +
                   std::to_string(rs.Fields(2).value().as_long()) + " " +
                   std::to_string(rs.Fields(3).value().as_long()) + " " +
                   std::to_string(rs.Fields(4).value().as_long()));
  EXPECT_EQ(rows, (std::vector<std::string>{"200N 100N 0 30 20", "100N 100N 0 20 30"}));
}

// ---- Values -----------------------------------------------------------------------------

TEST_F(Res3dDataTest, ValuesErrorsAndChargeabilities) {
  struct Case {
    const char* name;
    std::function<void(OutputReadingRecord&)> change;
    bool resistance;
    std::string fields;  // after the electrodes: value, error, IP, IP error
  };
  const std::vector<Case> cases{
      {"apparent resistivity", [](auto&) {}, false,
       "   5.0000E+1   2.5000E+0   1.2500E+1   5.0000E-1"},
      // Vp / I; the error scaled by k = G / 2π, or 2G / π² in the frequency domain.
      {"resistance", [](auto&) {}, true, "   5.0000E+1   1.3263E-2   1.2500E+1   5.0000E-1"},
      {"frequency-domain resistance", [](auto& r) { r.DataType = 2; }, true,
       "   5.0000E+1   1.6887E-2   1.2500E+1   5.0000E-1"},
      // Without a voltage the resistance is k times the apparent resistivity.
      {"resistance without a voltage", [](auto& r) { r.VpCount = 0; }, true,
       "   2.6526E-1   1.3263E-2   1.2500E+1   5.0000E-1"},
      {"an error from the voltage definition", [](auto& r) { r.ResErrorCount = 0; }, false,
       "   5.0000E+1       -9999   1.2500E+1   5.0000E-1"},
      // The IP null, and its error after it.
      {"negative chargeability", [](auto& r) { r.Mx = -2; }, false,
       "   5.0000E+1   2.5000E+0   9.9900E+2   5.0000E-1"},
      {"no usable chargeability", [](auto& r) { r.UseIP = 0; }, false,
       "   5.0000E+1   2.5000E+0   9.9900E+2   5.0000E-1"},
      {"a large value", [](auto& r) { r.Resistivity = -9999; }, false,
       "  -9.9990E+3   2.5000E+0   1.2500E+1   5.0000E-1"},
  };
  test_options().res3d_include_errors = -1;
  test_options().positive_mx_only = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_options().output_secondary = c.resistance ? 1 : 0;
    OutputReadingRecord r = res3d_record();
    c.change(r);
    select({r});
    const std::vector<std::string> lines = data_lines(12);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], kRes3dDd + c.fields);
  }
  // Negative chargeabilities kept when they may be written.
  test_options().positive_mx_only = 0;
  test_options().output_secondary = 0;
  OutputReadingRecord r = res3d_record();
  r.Mx = -2;
  select({r});
  EXPECT_EQ(data_lines(12), std::vector<std::string>{
                                kRes3dDd + "   5.0000E+1   2.5000E+0  -2.0000E+0   5.0000E-1"});
}

TEST_F(Res3dDataTest, DrillholeLinesCarryTwelveCoordinatesAndTheComputedResistivity) {
  set_res3d_drillholes_loaded(true);
  run_.resistivity_only = true;
  // Electrodes down two holes 20 apart.
  const Res3dLayout layout{{{0, 0, 10}, {0, 0, 30}, {20, 0, 10}, {20, 0, 30}}};
  OutputReadingRecord r = res3d_record(layout);
  select({r});
  const std::vector<std::string> lines = data_lines(1);
  ASSERT_EQ(lines.size(), 1u);
  const std::string coordinates =
      "4         0.00        0.00       10.00        0.00        0.00       30.00       20.00"
      "        0.00       10.00       20.00        0.00       30.00";
  ASSERT_EQ(lines[0].size(), coordinates.size() + 12);
  EXPECT_EQ(lines[0].substr(0, coordinates.size()), coordinates);
  // |Vp / I| / k with k from the negated buried term.
  ElectrodePoints e{{{0, 0, 10}, {0, 0, 30}, {20, 0, 10}, {20, 0, 30}}};
  const double k = -res3d_geometric_term(e, true) / 2 / 3.14159265358979;
  ASSERT_GT(k, 0);
  EXPECT_EQ(lines[0].substr(coordinates.size()), number_cell(50 / k, "0.0000E+", 12));
}

TEST_F(Res3dDataTest, FieldsAreNeverCutOrJoined) {
  run_.resistivity_only = true;
  OutputReadingRecord r = res3d_record();
  r.C1Y = 12345678.90;
  select({r});
  const std::vector<std::string> lines = data_lines(5);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 26), "4         0.00 12345678.90");

  // Twelve characters right after the C1 X field would read as one number with it.
  r.C1Y = 123456789.00;
  select({r});
  int32_t status = 0;
  data(status);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while writing the res3d data: ", 0), 0u);
  EXPECT_NE(prompt_->texts()[0].find("123456789.00"), std::string::npos) << prompt_->texts()[0];
}

// ---- Point electrodes ---------------------------------------------------------------------

TEST_F(Res3dDataTest, PointElectrodesAreListedOnceEachInTheirOrder) {
  run_.resistivity_only = true;
  test_options().res3d_point_electrodes = -1;
  const Res3dLayout layout{{{100, 200, 50.5}, {110, 200, 51}, {120, 200, 52}, {130, 200, 53}}};
  struct Case {
    const char* name;
    int32_t coordinates;
    bool swap, exclude_c2, holes;
    std::vector<std::string> block;
  };
  const std::vector<Case> cases{
      {"map positions",
       1,
       false,
       false,
       false,
       {"Point Electrodes Present", "Number of point electrodes", "4",
        "Compressed format used for point electrodes coordinates",
        "    1       100.00,       200.00,       50.5",
        "    2       110.00,       200.00,       51.0",
        "    3       120.00,       200.00,       52.0",
        "    4       130.00,       200.00,       53.0"}},
      {"swapped",
       1,
       true,
       true,
       false,
       {"Point Electrodes outside grid present", "Number of point electrodes", "4",
        "Compressed format used for point electrodes coordinates",
        "    1       200.00,       100.00,       50.5",
        "    2       200.00,       110.00,       51.0",
        "    3       200.00,       120.00,       52.0",
        "    4       200.00,       130.00,       53.0"}},
      // Along the line: the station and the line number.
      {"local grid",
       0,
       false,
       false,
       true,
       {"Point Electrodes Present", "Number of point electrodes", "4",
        "Subsurface point electrodes present",
        "Compressed format used for point electrodes coordinates",
        "    1       100.00,       100.00,       50.5",
        "    2       110.00,       100.00,       51.0",
        "    3       120.00,       100.00,       52.0",
        "    4       130.00,       100.00,       53.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_options().coordinate_mode = c.coordinates;
    test_options().res3d_swap_xy = c.swap ? -1 : 0;
    test_options().res3d_exclude_c2 = c.exclude_c2 ? -1 : 0;
    set_res3d_drillholes_loaded(c.holes);
    OutputReadingRecord a = res3d_record(layout), b = res3d_record(layout);
    select({a, b});
    const std::vector<std::string> lines = data();
    const std::size_t start = c.holes ? 0 : 4;
    ASSERT_GE(lines.size(), start + c.block.size());
    EXPECT_EQ(std::vector<std::string>(
                  lines.begin() + static_cast<std::ptrdiff_t>(start),
                  lines.begin() + static_cast<std::ptrdiff_t>(start + c.block.size())),
              c.block);
    EXPECT_EQ(lines[start + c.block.size()], "2");
  }
}

// ---- Vector pairs -------------------------------------------------------------------------

TEST_F(Res3dDataTest, VectorPairsByCoordinates) {
  const Res3dLayout a{{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}};
  const auto receivers = [&](double p1x, double p1y, double p2x, double p2y) {
    Res3dLayout l = a;
    l[2] = {p1x, p1y, 0};
    l[3] = {p2x, p2y, 0};
    return res3d_record(l);
  };
  struct Case {
    const char* name;
    std::vector<OutputReadingRecord> records;
    std::vector<std::array<int32_t, 5>> rows;
  };
  OutputReadingRecord shifted = res3d_record(a);
  shifted.C1X = 1e-9;
  OutputReadingRecord unused = receivers(20, 0, 20, 10);
  unused.UseReading = 0;
  const std::vector<Case> cases{
      {"common P1", {res3d_record(a), receivers(20, 0, 20, 10)}, {{1, 1, 1, 2, 1}}},
      {"P1 of the first is P2 of the second",
       {res3d_record(a), receivers(20, 10, 20, 0)},
       {{1, 1, 1, 2, 2}}},
      {"only the P2 electrodes shared", {res3d_record(a), receivers(40, 0, 30, 0)}, {}},
      {"C1 apart by any amount", {res3d_record(a), shifted}, {}},
      {"a chain of three",
       {res3d_record(a), receivers(20, 0, 20, 10), receivers(20, 0, 20, -10)},
       {{1, 1, 1, 2, 1}, {1, 2, 1, 3, 1}}},
      {"a reading not to be written",
       {res3d_record(a), unused, receivers(20, 0, 20, -10)},
       {{1, 1, 1, 3, 1}}},
      {"one reading", {res3d_record(a)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select(c.records);
    EXPECT_EQ(pairs(), static_cast<int32_t>(c.rows.size()));
    EXPECT_EQ(pair_rows(), c.rows);
  }
}

TEST_F(Res3dDataTest, VectorPairsByLineLabels) {
  const auto labelled = [](const char* line, double number, std::array<double, 4> stations) {
    OutputReadingRecord r = res3d_record();
    r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = line;
    r.TxLineNumber = r.Tx2LineNumber = r.RxLineNumber = r.Rx2LineNumber = number;
    r.C1 = stations[0], r.C2 = stations[1], r.P1 = stations[2], r.P2 = stations[3];
    return r;
  };
  struct Case {
    const char* name;
    std::vector<OutputReadingRecord> records;
    std::vector<std::array<int32_t, 5>> rows;
  };
  const std::vector<Case> cases{
      {"shared P2",
       {labelled("100N", 100, {0, 10, 20, 30}), labelled("100N", 100, {0, 10, 40, 30})},
       {{1, 1, 1, 2, -2}}},
      {"transmitter reversed",
       {labelled("100N", 100, {0, 10, 20, 30}), labelled("100N", 100, {10, 0, 20, 40})},
       {{1, 1, -1, 2, 1}}},
      {"another line name",
       {labelled("100N", 100, {0, 10, 20, 30}), labelled("200N", 100, {0, 10, 20, 30})},
       {}},
      // On the crossing line each line number is the other's position along the line.
      {"crossing lines",
       {labelled("100N", 100, {250, 260, 270, 280}), labelled("250E", 250, {100, 0, 0, 0})},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select(c.records);
    EXPECT_EQ(pairs(true), static_cast<int32_t>(c.rows.size()));
    EXPECT_EQ(pair_rows(), c.rows);
  }
  // Crossing lines: C1 (100, 250) and (250, 100), C2 (100, 260) and (260, 100), a
  // receiver (100, 270) and (270, 100).
  OutputReadingRecord m = labelled("100N", 100, {250, 260, 270, 280});
  OutputReadingRecord n = labelled("250E", 0, {100, 100, 300, 100});
  n.TxLineNumber = 250, n.Tx2LineNumber = 260, n.RxLineNumber = 400, n.Rx2LineNumber = 270;
  select({m, n});
  EXPECT_EQ(pairs(true), 1);
  EXPECT_EQ(pair_rows(), (std::vector<std::array<int32_t, 5>>{{-1, 1, 1, 2, 2}}));
}

TEST_F(Res3dDataTest, VectorLinesCountOnlyThePairsWritten) {
  test_options().res3d_vector_data = -1;
  test_options().res3d_include_errors = -1;
  const Res3dLayout a{{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}};
  Res3dLayout b = a;
  b[3] = {20, 10, 0};
  // A pair whose second reading has no geometric term, and one whose first has no voltage.
  const Res3dLayout zero_a{{{0, 100, 0}, {10, 100, 0}, {5, 105, 0}, {20, 100, 0}}};
  const Res3dLayout zero_b{{{0, 100, 0}, {10, 100, 0}, {5, 105, 0}, {5, 95, 0}}};
  Res3dLayout c = a, d = b;
  for (auto* l : {&c, &d})
    for (auto& e : *l) e[1] += 200;
  OutputReadingRecord no_voltage = res3d_record(c);
  no_voltage.VpCount = 0;
  select({res3d_record(a), res3d_record(b), res3d_record(zero_a), res3d_record(zero_b), no_voltage,
          res3d_record(d)});
  ASSERT_EQ(pairs(), 3);
  const std::vector<std::string> lines = data();
  const std::vector<std::string> expected_head{
      "11",
      "16",
      "Type of measurements (Two component values=0, Apparent resistivity amplitude and resistance "
      "ratio =1)",
      "0",
      "1",
      "IP present",
      "Chargeability",
      "mV/V",
      "0.120, 0.880",
      "Error estimate for data present",
      "Type of error estimate (0=same unit as data)",
      "0"};
  ASSERT_EQ(lines.size(), expected_head.size() + 1);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), expected_head);
  // C1, C2, the common P1, the first's P2, the second's P2; two values, two
  // chargeabilities and no error fields.
  EXPECT_EQ(lines.back(),
            kRes3dDd + "       20.00       10.00   9.4248E+3   1.3084E+4   1.2500E+1   1.2500E+1");
}

// Every value a data line writes as missing is counted, as the lines are written, for
// the end message: each IP null under its reason ("Only output positive Mx" keeping out
// a mean or a reading's chargeability of 0 or less, else no usable chargeability), in
// vector lines both readings' and a vector value over a factor of 0. Lines not written
// count nothing; "Resistivity Only" writes no IP.
TEST_F(Res3dDataTest, EveryValueWrittenAsMissingIsCounted) {
  const Res3dLayout dd{{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}};
  const auto moved = [](Res3dLayout l, double dy) {
    for (auto& e : l) e[1] += dy;
    return l;
  };
  const auto ip = [&](double dy, int16_t use, int32_t count, double mx, int16_t not_positive = 0) {
    OutputReadingRecord r = res3d_record(moved(dd, dy));
    r.UseIP = use, r.IPCount = count, r.Mx = mx, r.IPNotPositive = not_positive;
    return r;
  };
  // Its own electrodes give a term; with those of a pair's first reading (P1 and P2 on the
  // bisector of C1 and C2) its vector value has none.
  const Res3dLayout first{{{0, 100, 0}, {10, 100, 0}, {5, 105, 0}, {20, 100, 0}}};
  const Res3dLayout other_transmitter{{{0, 100, 0}, {30, 100, 0}, {5, 105, 0}, {5, 90, 0}}};
  // P1 and P2 on the bisector of C1 and C2: no term, no line.
  OutputReadingRecord zero_term = ip(300, 0, 0, 0);
  zero_term.P1X = zero_term.P2X = 5;
  zero_term.P1Y = 305, zero_term.P2Y = 295;
  OutputReadingRecord no_voltage = ip(400, 0, 0, 0);
  no_voltage.VpCount = 0;
  const std::string not_positive = "IP data with an Mx of 0 or less (\"Only output positive Mx\")";
  struct Case {
    const char* name;
    std::vector<OutputReadingRecord> records;
    bool positive_only, resistivity_only, vector_data;
    std::string counted;  // the end message's lines
    Res3dNulls nulls;     // in the file
  };
  const std::vector<Case> cases{
      {"reading lines, only positive Mx",
       // Usable; a mean of -2 left unused; a reading's -3 not taken; IP off; a line not
       // written.
       {res3d_record(), ip(20, 0, 2, -4), ip(40, 0, 0, 0, -1), ip(60, 0, 0, 0), zero_term},
       true,
       false,
       false,
       "\n\nWritten as missing:\n2 " + not_positive + "\n1 IP datum without a usable chargeability",
       {3, 0}},
      {"reading lines, every Mx",
       {res3d_record(), ip(20, -1, 1, -2), ip(60, 0, 0, 0), zero_term},
       false,
       false,
       false,
       "\n\nWritten as missing:\n1 IP datum without a usable chargeability",
       {1, 0}},
      {"resistivity only", {res3d_record(), ip(60, 0, 0, 0)}, true, true, false, "", {0, 0}},
      // Pairs: the second's IP off; a vector value over a zero factor; a first reading
      // without a voltage, whose pair has no line.
      {"vector lines",
       {res3d_record(dd), ip(0, 0, 0, 0), res3d_record(first), res3d_record(), no_voltage,
        ip(400, 0, 0, 0)},
       true,
       false,
       true,
       "\n\nWritten as missing:\n1 IP datum without a usable chargeability\n1 datum whose "
       "electrodes give a geometric factor of 0",
       {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OutputReadingRecord> records = c.records;
    if (c.vector_data) {
      // The second of each pair shares the first's P1.
      records[1].P2X = 20, records[1].P2Y = 10;
      OutputReadingRecord& second = records[3];
      for (const auto& [field, value] : {std::pair{&second.C1X, other_transmitter[0][0]},
                                         {&second.C1Y, other_transmitter[0][1]},
                                         {&second.C2X, other_transmitter[1][0]},
                                         {&second.C2Y, other_transmitter[1][1]},
                                         {&second.P1X, other_transmitter[2][0]},
                                         {&second.P1Y, other_transmitter[2][1]},
                                         {&second.P2X, other_transmitter[3][0]},
                                         {&second.P2Y, other_transmitter[3][1]}})
        *field = value;
    }
    test_options().positive_mx_only = c.positive_only ? 1 : 0;
    test_options().res3d_vector_data = c.vector_data ? -1 : 0;
    run_.resistivity_only = c.resistivity_only;
    run_.written_missing = {};
    select(records);
    run_.vector_pairs.reset(0);
    if (c.vector_data)
      for (const int32_t k : {1, 3, 5}) run_.vector_pairs.add({1, k, 1, k + 1, 1});
    const Res3dNulls in_file = res3d_nulls_in(data());
    const std::string counted = run_.written_missing.text();
    EXPECT_EQ(counted, c.counted);
    EXPECT_EQ(in_file, c.nulls);
    EXPECT_EQ(written_missing_counts(counted), in_file);
  }
}

}  // namespace
}  // namespace orvex::output

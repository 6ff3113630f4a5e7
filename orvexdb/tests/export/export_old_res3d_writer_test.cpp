// The older Res3dinv writer after its selection: the vector pairs by labels, the mesh
// lines with one padding line, the locations table and point electrodes, the data lines
// from slots placed directly, and whole runs through the output dispatch (the typed
// name, the file with its topography, the stops and the failures).
#include "../support/location_test_support.h"
#include "end_message_test_support.h"
#include "export_reading_rows.h"

#include "db/survey_recordsets.h"
#include "dbmaint/locations/location_state.h"
#include "dbmaint/optional_tables.h"
#include "export/error_definitions.h"
#include "export/output_dispatch.h"
#include "export/output_file.h"
#include "export/output_left_out.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d_old/old_res3d_export.h"
#include "export/res3d_old/old_res3d_reading_table.h"
#include "export/res3d_old/old_res3d_writer.h"
#include "export/selection/output_selection_state.h"
#include "export/window/output_window.h"
#include "geometry/elevation_triangulation.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/survey_transform_fit.h"
#include "processing/processing_state.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include "paths/path_names.h"

#include "res3d_test_files.h"
#include "press_options_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using kestrine::dao::Value;

// Electrodes of a slot, C1, C2, P1, P2, each (x, y, z); stations are the x values.
using OldLayout = std::array<std::array<double, 3>, 4>;
constexpr OldLayout kOldDd{{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}};

// A used slot with one voltage, resistivity, error and chargeability.
OldRes3dSlot old_slot(const OldLayout& e = kOldDd, const std::string& line = "100N") {
  OldRes3dSlot s;
  OldRes3dReading& r = s.reading;
  r.DataType = 1;
  r.SurveyType = 1;
  r.UseReading = r.UseRes = r.UseIP = -1;
  r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = line;
  r.TxLineNumber = r.Tx2LineNumber = r.RxLineNumber = r.Rx2LineNumber = 100;
  double* positions[4][3] = {{&r.C1X, &r.C1Y, &r.C1Z},
                             {&r.C2X, &r.C2Y, &r.C2Z},
                             {&r.P1X, &r.P1Y, &r.P1Z},
                             {&r.P2X, &r.P2Y, &r.P2Z}};
  double* map[4][2] = {{&r.MapC1X, &r.MapC1Y},
                       {&r.MapC2X, &r.MapC2Y},
                       {&r.MapP1X, &r.MapP1Y},
                       {&r.MapP2X, &r.MapP2Y}};
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 3; ++c)
      *positions[k][c] = e[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)];
    *map[k][0] = e[static_cast<std::size_t>(k)][0] + 1000;
    *map[k][1] = e[static_cast<std::size_t>(k)][1] + 2000;
  }
  r.C1 = r.C1X, r.C2 = r.C2X, r.P1 = r.P1X, r.P2 = r.P2X;
  r.PrimaryVoltage = 100, r.TransmitterCurrent = 2;
  r.ApparentResistivity = 50, r.ApparentResistivityError = 2.5;
  r.Mx = 12.5, r.MxError = 0.5;
  s.voltage_count = s.resistivity_count = s.resistivity_error_count = s.chargeability_count = 1;
  return s;
}

const std::string kOldDdFields =
    "4         0.00        0.00       10.00        0.00       20.00        0.00       30.00        "
    "0.00";

class OldRes3dWriterTest : public Res3dGroundTest {
 protected:
  // The output folder the press hands the writer.
  std::string out_folder;

  void SetUp() override {
    Res3dGroundTest::SetUp();
    reset_res3d_run_state();
    OutputOptions& o = test_options();
    o.use_elevations = 1;
    o.x_rounding = o.y_rounding = 10;
    o.elevation_rounding = 0.1f;
    out_folder = path("out") + "/";
    fs::create_directories(path("out"));
    run_.res3d.mx_start = 450;
    run_.res3d.mx_end = 1100;
  }
  void TearDown() override {
    reset_res3d_run_state();
    Res3dGroundTest::TearDown();
  }
  // The slots, in file order.
  void place_slots(const std::vector<OldRes3dSlot>& list, int32_t orientation = 1) {
    OldRes3dReadingTable& table = run_.table;
    table.prepare(0);
    table.line_orientation = orientation;
    table.resistivity_count = 0;
    for (const OldRes3dSlot& s : list) {
      table.slot(table.insert_slot(table.slot_count() + 1)) = s;
      table.loaded.push_back({0, table.slot_count()});
      if (s.reading.UseReading != 0) ++table.resistivity_count;
    }
  }
  std::vector<std::string> written(const std::function<void(OutputFile&)>& stage) {
    prompt_->clear();
    OutputFile out(path("stage.dat"));
    stage(out);
    out.finish();
    return res3d_file_lines(read_file("stage.dat"));
  }
  std::vector<std::string> header_and_mesh(int32_t count = 1) {
    run_.res3d.options = test_options();
    build_old_res3d_mesh_nodes(run_);
    return written(
        [this, count](OutputFile& out) { write_old_res3d_header_and_mesh(out, run_, count); });
  }
  std::vector<std::string> data_lines() {
    return written([this](OutputFile& out) {
      run_.res3d.options = test_options();
      write_old_res3d_data(out, run_);
    });
  }
  std::vector<std::array<int32_t, 5>> pair_rows() const {
    std::vector<std::array<int32_t, 5>> rows;
    for (const VectorPair& p : run_.res3d.vector_pairs.pairs())
      rows.push_back({p.kind, p.first, p.transmitter_order, p.second, p.common});
    return rows;
  }

  // The run the stages are handed.
  OldRes3dRun run_;
};

// ---- Vector pairs by labels ---------------------------------------------------------------

TEST_F(OldRes3dWriterTest, VectorPairsByLabelsNumbersAndStations) {
  const auto labelled = [](const std::string& tx, const std::string& rx,
                           std::array<double, 4> numbers, std::array<double, 4> stations) {
    OldRes3dSlot s = old_slot();
    OldRes3dReading& r = s.reading;
    r.TxLine = r.Tx2Line = tx;
    r.RxLine = r.Rx2Line = rx;
    r.TxLineNumber = numbers[0], r.Tx2LineNumber = numbers[1];
    r.RxLineNumber = numbers[2], r.Rx2LineNumber = numbers[3];
    r.C1 = stations[0], r.C2 = stations[1], r.P1 = stations[2], r.P2 = stations[3];
    return s;
  };
  const std::array<double, 4> line100{100, 100, 100, 100};
  OldRes3dSlot unused = labelled("100N", "100N", line100, {0, 10, 40, 30});
  unused.reading.UseReading = 0;
  struct Case {
    const char* name;
    std::vector<OldRes3dSlot> table_slots;
    std::vector<std::array<int32_t, 5>> rows;
  };
  const std::vector<Case> cases{
      {"receivers sharing only P2",
       {labelled("100N", "100N", line100, {0, 10, 20, 30}),
        labelled("100N", "100N", line100, {0, 10, 40, 30})},
       {{1, 1, 1, 2, -2}}},
      {"transmitter reversed",
       {labelled("100N", "100N", line100, {0, 10, 20, 30}),
        labelled("100N", "100N", line100, {10, 0, 40, 30})},
       {{1, 1, -1, 2, -2}}},
      // C1 at line 100 station 250 against line 250 station 100, and so on.
      {"crossing lines",
       {labelled("100N", "100N", line100, {250, 260, 270, 280}),
        labelled("250E", "250E", {250, 260, 300, 270}, {100, 100, 100, 100})},
       {{-1, 1, 1, 2, 2}}},
      {"only the first later match",
       {labelled("100N", "100N", line100, {0, 10, 20, 30}),
        labelled("100N", "100N", line100, {0, 10, 20, 40}),
        labelled("100N", "100N", line100, {0, 10, 20, 50})},
       {{1, 1, 1, 2, 1}, {1, 2, 1, 3, 1}}},
      {"an unused reading pairs with nothing",
       {labelled("100N", "100N", line100, {0, 10, 20, 30}), unused},
       {}},
      {"other transmitters",
       {labelled("100N", "100N", line100, {0, 10, 20, 30}),
        labelled("100N", "100N", line100, {0, 20, 20, 30})},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place_slots(c.table_slots);
    run_.res3d.options = test_options();
    EXPECT_EQ(pair_old_res3d_vector_readings(run_), static_cast<int32_t>(c.rows.size()));
    EXPECT_EQ(pair_rows(), c.rows);
  }
}

// ---- Mesh lines ---------------------------------------------------------------------------

TEST_F(OldRes3dWriterTest, NonuniformMeshPadsEachAxisWithOneLine) {
  // Swapped, with Y padding only: the y count + 2 first, and the y nodes listed first.
  test_options().res3d_swap_xy = -1;
  test_options().res3d_y_padding = 5;
  test_options().res3d_x_padding_cells = test_options().res3d_y_padding_cells = 3;
  place_slots({old_slot({{{0, 0, 0}, {10, 0, 0}, {20, 10, 0}, {30, 10, 0}}})});
  const std::vector<std::string> l = header_and_mesh();
  ASSERT_GE(l.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 7),
            (std::vector<std::string>{" 4 ", " 4 ", "Nonuniform grid", "x-location of grid-lines",
                                      "        -5.0         0.0        10.0        15.0",
                                      "y-location of grid-lines",
                                      "         0.0        10.0        20.0        30.0"}));

  // 25 nodes with padding: 11, 11 and 5 values; 22 without: 11, 11 and an empty line.
  struct Case {
    int nodes;
    float padding;
    std::vector<std::size_t> fields;
  };
  for (const Case& c : {Case{25, 5, {11, 11, 5}}, Case{22, 0, {11, 11, 0}}}) {
    reset_res3d_run_state();
    run_.res3d = Res3dRun{};
    test_options().x_rounding = test_options().y_rounding = 10;
    test_options().res3d_x_padding = c.padding;
    // Four nodes a slot, the last slot repeating its last node.
    std::vector<OldRes3dSlot> list;
    for (int k = 0; k < c.nodes; k += 4) {
      OldLayout layout{};
      for (int e = 0; e < 4; ++e)
        layout[static_cast<std::size_t>(e)] = {10.0 * std::min(k + e, c.nodes - 1), 0, 0};
      list.push_back(old_slot(layout));
    }
    place_slots(list);
    run_.res3d.options = test_options();
    build_old_res3d_mesh_nodes(run_);
    ASSERT_EQ(run_.res3d.nodes.x_nodes.count, c.nodes);
    const std::vector<std::string> m = header_and_mesh();
    ASSERT_GE(m.size(), 4 + c.fields.size());
    for (std::size_t k = 0; k < c.fields.size(); ++k)
      EXPECT_EQ(m[4 + k].size(), 12 * c.fields[k]) << c.nodes << " line " << k;
    EXPECT_EQ(m[4 + c.fields.size()], "y-location of grid-lines");
  }
}

TEST_F(OldRes3dWriterTest, TrapezoidalSizesAndLinesFollowTheLineOrientation) {
  test_options().res3d_trapezoidal_mesh = -1;
  for (const int32_t orientation : {-1, 1}) {
    SCOPED_TRACE(orientation);
    place_slots({old_slot({{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 10, 0}}})}, orientation);
    const std::vector<std::string> l = header_and_mesh();
    // Three x nodes and two y nodes; the lines run along y with the orientation -1.
    const std::vector<std::string> along_y{" 2 ",
                                           " 3 ",
                                           "Trapezoidal Grid used",
                                           "Location of electrodes given by line",
                                           "Line 1",
                                           "0.00 0.00 0.00",
                                           "10.00 0.00 0.00",
                                           "Line 2",
                                           "0.00 10.00 0.00",
                                           "10.00 10.00 0.00",
                                           "Line 3",
                                           "0.00 20.00 0.00",
                                           "10.00 20.00 0.00"};
    const std::vector<std::string> along_x{" 3 ",
                                           " 2 ",
                                           "Trapezoidal Grid used",
                                           "Location of electrodes given by line",
                                           "Line 1",
                                           "0.00 0.00 0.00",
                                           "10.00 0.00 0.00",
                                           "20.00 0.00 0.00",
                                           "Line 2",
                                           "0.00 10.00 0.00",
                                           "10.00 10.00 0.00",
                                           "20.00 10.00 0.00"};
    const std::vector<std::string>& expected = orientation == -1 ? along_y : along_x;
    ASSERT_GE(l.size(), expected.size() + 2);
    EXPECT_EQ(std::vector<std::string>(l.begin(),
                                       l.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    EXPECT_EQ(
        l[expected.size()],
        "Type of geometric factor (0=horizontal distance, 1=linear distance, 2=user defined)");
  }
}

// ---- Locations table and point electrodes -------------------------------------------------

TEST_F(OldRes3dWriterTest, LocationsAndPointElectrodesTakeTheMapColumnsWhenAskedFor) {
  test_options().res3d_point_electrodes = -1;
  OldRes3dSlot first = old_slot();
  first.reading.TxLine = " 100N ";
  OldRes3dSlot unused = old_slot({{{50, 0, 0}, {60, 0, 0}, {70, 0, 0}, {80, 0, 0}}});
  unused.reading.UseReading = 0;
  const auto rows = [this] {
    std::vector<std::string> out;
    auto rs =
        db().OpenRecordset("SELECT TxLine, C1X, C1Y FROM [RESINV3D Locations Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext())
      out.push_back(rs.Fields(0).value().as_text() + " " +
                    std::to_string(rs.Fields(1).value().as_long()) + " " +
                    std::to_string(rs.Fields(2).value().as_long()));
    return out;
  };
  // Local positions.
  place_slots({first, unused});
  std::vector<std::string> l = header_and_mesh();
  EXPECT_EQ(rows(), std::vector<std::string>{"100N 0 0"});
  auto block = std::find(l.begin(), l.end(), "Point Electrodes Present");
  ASSERT_NE(block, l.end());
  ASSERT_LT(block + 8, l.end());
  EXPECT_EQ(*(block + 2), "4");
  EXPECT_EQ(*(block + 4), "    1         0.00,         0.00,        0.0");
  EXPECT_EQ(*(block + 8), "1");

  // Map coordinates with point electrodes: the map columns, also in the block; swapped.
  test_options().coordinate_mode = 1;
  test_options().res3d_swap_xy = -1;
  test_options().res3d_exclude_c2 = -1;
  place_slots({first, unused});
  l = header_and_mesh();
  EXPECT_EQ(rows(), std::vector<std::string>{"100N 1000 2000"});
  block = std::find(l.begin(), l.end(), "Point Electrodes outside grid present");
  ASSERT_NE(block, l.end());
  EXPECT_EQ(*(block + 4), "    1      2000.00,      1000.00,        0.0");
}

TEST_F(OldRes3dWriterTest, DrillholesListTheirPointElectrodesOnce) {
  dbmaint::create_drillhole_electrodes_table();
  auto& holes = dbmaint::location_state().drillholes;
  for (const auto& [id, x] : std::vector<std::pair<std::string, double>>{{"DH1", 0}, {"DH2", 20}}) {
    dbmaint::Drillhole h;
    h.HoleID = id, h.X = x, h.Y = 0, h.RL = 100;
    holes.holes.push_back(h);
    db().Execute("INSERT INTO [Drillhole Electrodes] (HoleID, X, Y, Z) VALUES (?, ?, 0, 90)",
                 {Value(id), Value(x)});
  }
  holes.Count = 2;
  run_.drillholes_loaded = true;
  test_options().res3d_point_electrodes = -1;
  place_slots({old_slot({{{0, 0, 10}, {0, 0, 30}, {20, 0, 10}, {20, 0, 30}}})});
  const std::vector<std::string> l = header_and_mesh();
  EXPECT_EQ(std::count(l.begin(), l.end(), "Point Electrodes Present"), 1);
  EXPECT_EQ(std::count(l.begin(), l.end(), "11"), 1);
  EXPECT_EQ(l.back(), "1");
}

// ---- Data lines ---------------------------------------------------------------------------

TEST_F(OldRes3dWriterTest, DataLinesRecomputeTheirValues) {
  struct Case {
    const char* name;
    std::function<void(OldRes3dSlot&)> change;
    std::string line;
  };
  const std::string errors_and_ip = "   2.5000E+0   1.2500E+1   5.0000E-1";
  const std::vector<Case> cases{
      // |Vp / (I F)| with F = G / 2π.
      {"time domain", [](auto&) {}, kOldDdFields + "   9.4248E+3" + errors_and_ip},
      // F = 2G / π²: π / 4 of the time-domain value.
      {"frequency domain", [](auto& s) { s.reading.DataType = 2; },
       kOldDdFields + "   7.4022E+3" + errors_and_ip},
      {"reversed receiver: P1 and P2 exchanged",
       [](auto& s) { std::swap(s.reading.P1X, s.reading.P2X); },
       kOldDdFields + "   9.4248E+3" + errors_and_ip},
      // No geometric term: the missing value.
      {"no factor",
       [](auto& s) {
         s.reading.P1X = s.reading.P2X = 5;
         s.reading.P1Y = 5, s.reading.P2Y = -5;
       },
       "4         0.00        0.00       10.00        0.00        5.00        5.00        5.00     "
       "  -5.00  -9.9990E+3" +
           errors_and_ip},
      {"no error estimate; the IP null and its error",
       [](auto& s) {
         s.resistivity_error_count = 0;
         s.reading.UseIP = 0;
       },
       kOldDdFields + "   9.4248E+3       -9999   9.9900E+2   5.0000E-1"},
      // The reciprocal form of a dipole-pole reading.
      {"dipole-pole", [](auto& s) { s.reading.P2X = s.reading.P1X; },
       "3        20.00        0.00        0.00        0.00       10.00        0.00   6.2832E+3" +
           errors_and_ip},
  };
  test_options().res3d_include_errors = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldRes3dSlot s = old_slot();
    c.change(s);
    place_slots({s});
    const std::vector<std::string> l = data_lines();
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[0], "IP present");
    EXPECT_EQ(l[3], "0.450, 0.650");
    EXPECT_EQ(l[4], "Error estimate for data present");
    EXPECT_EQ(l[7], c.line);
  }
  // The table keeps the value written.
  EXPECT_NEAR(run_.table.slot(1).reading.ApparentResistivity, 6283.19, 0.01);
}

TEST_F(OldRes3dWriterTest, ResistancesDrillholesAndTrapezoidalForms) {
  run_.res3d.resistivity_only = true;
  test_options().res3d_include_errors = -1;
  struct Case {
    const char* name;
    std::function<void()> options;
    std::function<void(OldRes3dSlot&)> change;
    std::string line;
  };
  const std::vector<Case> cases{
      // Vp / I, the error scaled by F.
      {"resistance", [] { test_options().output_secondary = 1; }, [](auto&) {},
       kOldDdFields + "   5.0000E+1   1.3263E-2"},
      // Without a voltage: F times the apparent resistivity.
      {"resistance without a voltage", [] { test_options().output_secondary = 1; },
       [](auto& s) { s.voltage_count = 0; }, kOldDdFields + "   2.6526E-1   1.3263E-2"},
      // In drillhole mode a factor of 0 gives the missing value too, and swap has no effect.
      {"drillhole without a factor",
       [this] {
         run_.drillholes_loaded = true;
         test_options().res3d_swap_xy = -1;
       },
       [](auto& s) {
         s.reading.P1X = s.reading.P2X = 5;
         s.reading.P1Y = 5, s.reading.P2Y = -5;
       },
       "4         0.00        0.00        0.00       10.00        0.00        0.00        5.00     "
       "   5.00        0.00"
       "        5.00       -5.00        0.00  -9.9990E+3   2.5000E+0"},
      // Lines along x: a pole-pole reading has both receivers, P2 at P1.
      {"trapezoidal pole-pole", [] { test_options().res3d_trapezoidal_mesh = -1; },
       [](auto& s) {
         s.reading.C2X = s.reading.C1X;
         s.reading.P2X = s.reading.P1X;
       },
       "3         0.00        0.00       20.00        0.00       20.00        0.00   6.2832E+3   "
       "2.5000E+0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_options().output_secondary = 0;
    test_options().res3d_swap_xy = 0;
    test_options().res3d_trapezoidal_mesh = 0;
    run_.drillholes_loaded = false;
    c.options();
    OldRes3dSlot s = old_slot();
    c.change(s);
    place_slots({s});
    const std::vector<std::string> l = data_lines();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[3], c.line);
  }
}

TEST_F(OldRes3dWriterTest, VectorLinesHaveTenCoordinatesTwoValuesAndNoErrors) {
  test_options().res3d_vector_data = -1;
  test_options().res3d_include_errors = -1;
  OldRes3dSlot a = old_slot();
  OldRes3dSlot b = old_slot({{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 10, 0}}});
  b.reading.P2 = 40;  // its own station on the line
  OldRes3dSlot no_current = old_slot({{{0, 50, 0}, {10, 50, 0}, {20, 50, 0}, {30, 50, 0}}});
  no_current.reading.C1 = 100;  // another transmitter
  OldRes3dSlot partner = no_current;
  partner.reading.P2 = 45, partner.reading.P2Y = 60;
  partner.reading.TransmitterCurrent = 0;
  place_slots({a, b, no_current, partner});
  run_.res3d.options = test_options();
  ASSERT_EQ(pair_old_res3d_vector_readings(run_), 2);
  const std::vector<std::string> l = data_lines();
  ASSERT_EQ(l.size(), 7u + 2);
  // C1, C2, the shared P1, the first's P2 and the second's other receiver.
  EXPECT_EQ(l[7], kOldDdFields +
                      "       20.00       10.00   9.4248E+3   1.3084E+4   1.2500E+1   1.2500E+1");
  // A current of 0 gives the missing vector value, and the line is still written.
  EXPECT_EQ(l[8].substr(l[8].size() - 48, 24), "   9.4248E+3   9.9990E+3");
  // Also as a resistance: Vp / I of each reading.
  test_options().output_secondary = 1;
  const std::vector<std::string> resistances = data_lines();
  ASSERT_EQ(resistances.size(), 9u);
  EXPECT_EQ(resistances[7].substr(resistances[7].size() - 48, 24), "   5.0000E+1   5.0000E+1");
  EXPECT_EQ(resistances[8].substr(resistances[8].size() - 48, 24), "   5.0000E+1   9.9990E+3");
}

// Every value the data lines write as missing joins the run's counts for the end message:
// each IP null under its reason, a value without a factor or a current, in vector lines
// both readings'; lines not written count nothing.
TEST_F(OldRes3dWriterTest, EveryValueWrittenAsMissingIsCounted) {
  const auto slot = [](double dy, int16_t use_ip, int32_t count, bool not_positive) {
    OldRes3dSlot s = old_slot({{{0, dy, 0}, {10, dy, 0}, {20, dy, 0}, {30, dy, 0}}});
    s.reading.UseIP = use_ip;
    s.chargeability_count = count;
    s.ip_not_positive = not_positive;
    if (use_ip == 0) s.reading.Mx = 999;
    return s;
  };
  OldRes3dSlot no_factor = old_slot();
  no_factor.reading.P1X = no_factor.reading.P2X = 5;
  no_factor.reading.P1Y = 5, no_factor.reading.P2Y = -5;
  OldRes3dSlot unused = slot(80, 0, 0, false);
  unused.reading.UseReading = 0;
  // The pairs: the second's IP off; a second reading without a current.
  OldRes3dSlot b = old_slot({{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 10, 0}}});
  b.reading.P2 = 40;
  b.reading.UseIP = 0;
  OldRes3dSlot other = old_slot({{{0, 50, 0}, {10, 50, 0}, {20, 50, 0}, {30, 50, 0}}});
  other.reading.C1 = 100;
  OldRes3dSlot no_current = other;
  no_current.reading.P2 = 45, no_current.reading.P2Y = 60;
  no_current.reading.TransmitterCurrent = 0;
  const std::string not_positive = "IP data with an Mx of 0 or less (\"Only output positive Mx\")";
  const std::string reading_lines_ip =
      "\n\nWritten as missing:\n2 " + not_positive + "\n1 IP datum without a usable chargeability";
  struct Case {
    const char* name;
    std::vector<OldRes3dSlot> placed;
    bool positive_only, resistivity_only, vector_data, resistance;
    std::string counted;
    Res3dNulls nulls;
  };
  const std::vector<Case> cases{
      // Usable; a mean of 0 or less left unused; a reading's not taken; IP off; no
      // factor; a slot not written.
      {"reading lines, only positive Mx",
       {old_slot(), slot(20, 0, 2, true), slot(40, 0, 0, true), slot(60, 0, 0, false), no_factor,
        unused},
       true,
       false,
       false,
       false,
       reading_lines_ip + "\n1 datum whose electrodes give a geometric factor of 0",
       {3, 1}},
      {"reading lines, every Mx",
       {old_slot(), slot(60, 0, 0, false), unused},
       false,
       false,
       false,
       false,
       "\n\nWritten as missing:\n1 IP datum without a usable chargeability",
       {1, 0}},
      {"resistivity only",
       {old_slot(), slot(60, 0, 0, false), no_factor},
       true,
       true,
       false,
       false,
       "\n\nWritten as missing:\n1 datum whose electrodes give a geometric factor of 0",
       {0, 1}},
      {"vector lines",
       {old_slot(), b, other, no_current},
       true,
       false,
       true,
       false,
       "\n\nWritten as missing:\n1 IP datum without a usable chargeability\n1 datum with a "
       "current of 0 or less",
       {1, 1}},
      {"vector resistances",
       {old_slot(), b, other, no_current},
       true,
       false,
       true,
       true,
       "\n\nWritten as missing:\n1 IP datum without a usable chargeability\n1 datum with a "
       "current of 0 or less",
       {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_options().positive_mx_only = c.positive_only ? 1 : 0;
    test_options().res3d_vector_data = c.vector_data ? -1 : 0;
    test_options().output_secondary = c.resistance ? 1 : 0;
    run_.res3d.resistivity_only = c.resistivity_only;
    run_.left_out = {};
    place_slots(c.placed);
    run_.res3d.options = test_options();
    if (c.vector_data) {
      ASSERT_EQ(pair_old_res3d_vector_readings(run_), 2);
    }
    const Res3dNulls in_file = res3d_nulls_in(data_lines());
    const std::string counted = run_.left_out.text();
    EXPECT_EQ(counted, c.counted);
    EXPECT_EQ(in_file, c.nulls);
    EXPECT_EQ(written_missing_counts(counted), in_file);
  }
}

// ---- Whole runs ---------------------------------------------------------------------------

class OldRes3dExportTest : public OldRes3dWriterTest {
 protected:
  void SetUp() override {
    OldRes3dWriterTest::SetUp();
    run_.res3d = {};
    test_choices().condition.current_data_type = 1;
    test_choices().condition.current_survey_type = 0;
    processing::current_window_set().MxStart = 15;
    processing::current_window_set().MxEnd = 25;
    window.controls.output_data.index = 0;
    test_options().format_code = 4;
    sloping_ground();
  }
  // A reading with C1, C2, P1 at 0, 10, 20 along y = 0 and P2 at (20, 10), at the
  // ground's elevation; the changes over it.
  int32_t old_reading(output::testing::ReadingColumns changes = {}) {
    output::testing::ReadingColumns columns = output::testing::with_decay(12.5f);
    const double xy[4][2] = {{0, 0}, {10, 0}, {20, 0}, {20, 10}};
    const char* names[] = {"C1", "C2", "P1", "P2"};
    for (int i = 0; i < 4; ++i) {
      const std::string n = names[i];
      columns[n] = columns[n + "X"] = Value(xy[i][0]);
      columns[n + "Y"] = Value(xy[i][1]);
      columns["Map" + n + "X"] = Value(xy[i][0] + 1000);
      columns["Map" + n + "Y"] = Value(xy[i][1] + 2000);
      columns[n + "Z"] = Value(100 + xy[i][0] / 10);
    }
    for (const auto& [name, value] : changes) columns[name] = value;
    return output::testing::insert_reading_row(db(), columns);
  }
  OutputStatus run(const std::optional<std::string>& answer) {
    prompt_->clear();
    prompt_->queue_input(answer);
    OutputRequest request;
    request.options = test_options();
    request.output_folder = out_folder;
    request.use_old_routines = true;
    request.choices = output_window_choices(window);
    request.selection = press_choices(window);
    if (chosen_line) {
      request.line_entry = " Rx: " + chosen_line->RxLine + " Tx: " + chosen_line->TxLine;
      request.line_pair = chosen_line;
    }
    return dispatch_output(OutputFormatCode::Res3dinv, request);
  }
  std::set<std::string> out_files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(path("out")))
      names.insert(e.path().filename().string());
    return names;
  }
  void expect_put_back() const { expect_map_triangulation(); }
  // The data lines of the file written.
  std::vector<std::string> data_lines_of(const std::string& name) const {
    std::vector<std::string> data;
    for (const std::string& l : res3d_file_lines(read_file("out/" + name)))
      if (l.starts_with("4 ")) data.push_back(l);
    return data;
  }
  void TearDown() override {
    reset_output_window_state();
    OldRes3dWriterTest::TearDown();
  }

  OutputWindow window;
  // The line the Line Number list chose; none: "All Lines".
  std::optional<OutputLinePair> chosen_line;
};

TEST_F(OldRes3dExportTest, WritesTheWholeFileUnderTheTypedName) {
  old_reading();
  test_options().res3d_x_padding = 5;
  ASSERT_EQ(run("field.dat"), OutputStatus::Written);
  ASSERT_FALSE(prompt_->shown().empty());
  const kestrine::prompt::PromptRecord& asked = prompt_->shown()[0];
  EXPECT_EQ(asked.kind, kestrine::prompt::PromptRecord::Kind::Input);
  EXPECT_EQ(asked.text, "Enter the name for the output file");
  EXPECT_EQ(asked.title, "Output File Name");
  EXPECT_EQ(asked.default_value, "*.dat");
  EXPECT_EQ(prompt_->texts().back(),
            processing_done_in(path("out")) + stored_default_errors_text(1));
  EXPECT_EQ(out_files(), (std::set<std::string>{"field.dat", "field_topo.xyz"}));

  const std::vector<std::string> l = res3d_file_lines(read_file("out/field.dat"));
  ASSERT_EQ(l.size(), 22u);
  EXPECT_EQ(l[0].rfind("!IP data 3D inversion data file from survey", 0), 0u);
  const std::vector<std::string> expected{
      " 5 ", " 2 ", "Nonuniform grid", "x-location of grid-lines",
      "        -5.0         0.0        10.0        20.0        25.0", "y-location of grid-lines",
      "         0.0        10.0", "11", "0", "Type of data (0=apparent resistivity,1=resistance)",
      "0", "1", "IP present", "Chargeability", "mV/V", "0.015, 0.010",
      "4         0.00        0.00       10.00        0.00       20.00        0.00       20.00      "
      " 10.00   2.6168E+1   1.2500E+1",
      "Topography", "2",
      // Ten nodes, x from the first node minus 5 to the last plus 5: two lines of five.
      " 99.5 100.0 101.0 102.0 102.5", " 99.5 100.0 101.0 102.0 102.5"};
  EXPECT_EQ(std::vector<std::string>(l.begin() + 1, l.end()), expected);
  const std::vector<std::string> topo = res3d_file_lines(read_file("out/field_topo.xyz"));
  ASSERT_EQ(topo.size(), 11u);
  EXPECT_EQ(topo[1], "-5.00 0.00 99.50");
  EXPECT_EQ(topo[2], "-5.00 10.00 99.50");
  expect_put_back();

  // With point electrodes the topography is five "0" lines; the side file stays whole.
  test_options().res3d_point_electrodes = -1;
  ASSERT_EQ(run("field.dat"), OutputStatus::Written);
  const std::vector<std::string> again = res3d_file_lines(read_file("out/field.dat"));
  EXPECT_EQ(std::vector<std::string>(again.end() - 5, again.end()),
            std::vector<std::string>(5, "0"));
  EXPECT_EQ(res3d_file_lines(read_file("out/field_topo.xyz")).size(), 11u);

  // The trapezoidal mesh has no topography.
  fs::remove(path("out/field_topo.xyz"));
  test_options().res3d_point_electrodes = 0;
  test_options().res3d_trapezoidal_mesh = -1;
  ASSERT_EQ(run("trapezoid.dat"), OutputStatus::Written);
  EXPECT_EQ(out_files(), (std::set<std::string>{"field.dat", "trapezoid.dat"}));
}

// "Only output positive Mx": a negative chargeability and an IP off each give the IP null,
// which the end message counts under its reason, as the file holds them.
TEST_F(OldRes3dExportTest, IpNullsAreCountedAsWrittenAsMissing) {
  test_options().positive_mx_only = 1;
  // The reading moved along x by `dx`, with the changes over it.
  const auto moved = [](double dx, output::testing::ReadingColumns changes) {
    const double xs[] = {0, 10, 20, 20};
    const char* names[] = {"C1", "C2", "P1", "P2"};
    for (int i = 0; i < 4; ++i) {
      const std::string n = names[i];
      const double x = xs[i] + dx;
      changes[n] = changes[n + "X"] = Value(x);
      changes["Map" + n + "X"] = Value(x + 1000);
      changes[n + "Z"] = Value(100 + x / 10);
    }
    return changes;
  };
  old_reading();
  old_reading(moved(40, output::testing::with_decay(-4.0f)));
  old_reading(moved(80, {{"UseIP", Value(false)}}));
  for (const int32_t average : {0, 1}) {
    SCOPED_TRACE(average);
    test_options().output_average = average;
    ASSERT_EQ(run("field.dat"), OutputStatus::Written);
    const std::string message = prompt_->texts().back();
    EXPECT_NE(message.find("\n\nWritten as missing:\n1 IP datum with an Mx of 0 or less (\"Only "
                           "output positive Mx\")\n1 IP datum without a usable chargeability"),
              std::string::npos)
        << message;
    const Res3dNulls in_file = res3d_nulls_in(res3d_file_lines(read_file("out/field.dat")));
    EXPECT_EQ(in_file, (Res3dNulls{2, 0}));
    EXPECT_EQ(written_missing_counts(message), in_file);
  }
}

TEST_F(OldRes3dExportTest, TrapezoidalLocationsSearchEveryRowOfTheQuery) {
  test_options().res3d_trapezoidal_mesh = -1;
  old_reading({{"C1Z", Value(150.0)}});
  // Not loaded, yet searched: its C1 stands at the node (0, 10).
  old_reading({{"UseReading", Value(false)}, {"C1Y", Value(10.0)}, {"C1Z", Value(160.0)}});
  ASSERT_EQ(run("trapezoid.dat"), OutputStatus::Written);
  const std::vector<std::string> l = res3d_file_lines(read_file("out/trapezoid.dat"));
  const std::vector<std::string> expected{
      " 3 ", " 2 ", "Trapezoidal Grid used", "Location of electrodes given by line", "Line 1",
      "0.00 0.00 150.00", "10.00 0.00 101.00", "20.00 0.00 102.00", "Line 2",
      // The unused row at (0, 10); no electrode at (10, 10), so the ground there.
      "0.00 10.00 160.00", "10.00 10.00 101.00", "20.00 10.00 102.00",
      "Type of geometric factor (0=horizontal distance, 1=linear distance, 2=user defined)", "0"};
  ASSERT_GT(l.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(l.begin() + 1,
                                     l.begin() + 1 + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
  // Lines along x: the data line keeps its four electrodes; nothing follows it.
  EXPECT_EQ(l.back().substr(0, 98),
            "4         0.00        0.00       10.00        0.00       20.00        0.00       "
            "20.00       10.00");
  expect_put_back();
}

TEST_F(OldRes3dExportTest, TypedNamesThatAreNotOnePlainFileNameAreRefused) {
  old_reading();
  write_file("out/keep.dat", "kept");
  const std::string db_name = fs::path(survey().path).filename().string();
  for (const std::string& name :
       std::vector<std::string>{"*.dat", "a?.dat", "../escape.dat", "sub/field.dat",
                                "/tmp/field.dat", "..", "a\\b.dat"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(run(name), OutputStatus::Stopped);
    ASSERT_EQ(prompt_->texts().size(), 2u);
    EXPECT_EQ(prompt_->texts()[1].rfind("The file name \"" + name + "\" is not valid", 0), 0u);
  }
  // The open survey database, in the output folder.
  out_folder = kestrine::paths::folder_of_path(survey().path);
  ASSERT_EQ(run(db_name), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts().back(),
            "The output file cannot be the open survey database: choose another name");
  // Cancel and an empty answer end silently.
  out_folder = path("out") + "/";
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    ASSERT_EQ(run(answer), OutputStatus::Stopped);
    EXPECT_EQ(prompt_->texts().size(), 1u);
  }
  EXPECT_EQ(out_files(), std::set<std::string>{"keep.dat"});
  EXPECT_EQ(read_file("out/keep.dat"), "kept");
}

TEST_F(OldRes3dExportTest, StopsAndFailuresLeaveNoPartialFile) {
  // Vector data without a pair: the data check, before any name is asked.
  old_reading();
  test_options().res3d_vector_data = -1;
  prompt_->clear();
  OutputRequest request;
  request.options = test_options();
  request.use_old_routines = true;
  request.choices = output_window_choices(window);
  request.selection = press_choices(window);
  ASSERT_EQ(dispatch_output(OutputFormatCode::Res3dinv, request), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"There is no valid data satisfying your selection criteria"});
  EXPECT_TRUE(out_files().empty());
  test_options().res3d_vector_data = 0;

  // A coordinate that would run into the one before it ends the export with the report;
  // an older file of the name stays as it was, replaced only by a whole new one.
  write_file("out/field.dat", "older\r\n");
  db().Execute("UPDATE [Readings Data Table] SET C1Y = 123456789");
  test_options().y_rounding = 0;
  ASSERT_EQ(run("field.dat"), OutputStatus::Failed);
  ASSERT_EQ(prompt_->texts().size(), 2u);
  EXPECT_EQ(prompt_->texts()[1].rfind("An error occurred while exporting the data: ", 0), 0u);
  EXPECT_NE(prompt_->texts()[1].find("123456789.00"), std::string::npos) << prompt_->texts()[1];
  EXPECT_EQ(out_files(), std::set<std::string>{"field.dat"});
  EXPECT_EQ(read_file("out/field.dat"), "older\r\n");
  expect_put_back();

  // One that fits its field is written whole.
  db().Execute("UPDATE [Readings Data Table] SET C1Y = 12345678.9");
  ASSERT_EQ(run("field.dat"), OutputStatus::Written);
  const std::vector<std::string> l = res3d_file_lines(read_file("out/field.dat"));
  const auto data = std::find(l.begin(), l.end(), "0.015, 0.010");
  ASSERT_NE(data, l.end());
  EXPECT_EQ((data + 1)->substr(0, 26), "4         0.00 12345678.90");
}

// A reading of line 200N, 30 m east of the 100N readings.
constexpr double kEastOf100N = 30;
output::testing::ReadingColumns line_200n(output::testing::ReadingColumns changes = {}) {
  output::testing::ReadingColumns c{{"TxLine", Value("200N")},
                                    {"RxLine", Value("200N")},
                                    {"TxLineNumber", Value(200.0)},
                                    {"RxLineNumber", Value(200.0)},
                                    {"PlotPointX", Value(15 + kEastOf100N)}};
  const double xy[4][2] = {{0, 0}, {10, 0}, {20, 0}, {20, 10}};
  const char* names[] = {"C1", "C2", "P1", "P2"};
  for (int i = 0; i < 4; ++i) {
    const std::string n = names[i];
    c[n] = c[n + "X"] = Value(xy[i][0] + kEastOf100N);
    c["Map" + n + "X"] = Value(xy[i][0] + kEastOf100N + 1000);
  }
  for (const auto& [name, value] : changes) c[name] = value;
  return c;
}

// The Line Number list's line alone is read, written and makes the grid.
TEST_F(OldRes3dExportTest, TheChosenLineAloneIsWritten) {
  old_reading();
  old_reading(line_200n());
  ASSERT_EQ(run("field.dat"), OutputStatus::Written);
  EXPECT_EQ(data_lines_of("field.dat").size(), 2u);

  chosen_line = OutputLinePair{"100N", 100, "100N", 100};
  ASSERT_EQ(run("field.dat"), OutputStatus::Written);
  EXPECT_EQ(prompt_->texts().back(),
            processing_done_in(path("out")) + stored_default_errors_text(1));
  std::vector<std::string> data = data_lines_of("field.dat");
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].substr(0, 21), "4         0.00       ");
  const std::vector<std::string> l = res3d_file_lines(read_file("out/field.dat"));
  const auto x_grid = std::find(l.begin(), l.end(), "x-location of grid-lines");
  ASSERT_NE(x_grid, l.end());
  EXPECT_EQ(*(x_grid + 1), "         0.0        10.0        20.0");

  chosen_line = OutputLinePair{"200N", 200, "200N", 200};
  ASSERT_EQ(run("field.dat"), OutputStatus::Written);
  data = data_lines_of("field.dat");
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].substr(0, 21), "4        30.00       ");

  // A line of no reading: nothing to write.
  chosen_line = OutputLinePair{"900N", 900, "900N", 900};
  ASSERT_EQ(run("other.dat"), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"There is no data satisfying your selection criteria"});
  EXPECT_FALSE(fs::exists(path("out/other.dat")));
}

// Readings the Array Type choice leaves out are counted in the end message, those of the
// chosen line only; a pole-dipole line's remote electrode stays out of the grid.
TEST_F(OldRes3dExportTest, ReadingsOfAnotherArrayTypeAreCountedAndRemotesLeftOutOfTheGrid) {
  old_reading();
  old_reading(line_200n({{"SurveyType", Value(11)}}));
  old_reading(line_200n({{"SurveyType", Value(11)}, {"P1", Value(30.0 + kEastOf100N)}}));
  output_window_state().survey_type_count = 2;
  test_choices().condition.current_survey_type = 1;
  ASSERT_EQ(run("field.dat"), OutputStatus::Written);
  EXPECT_EQ(prompt_->texts().back(),
            processing_done_in(path("out")) + chosen_readings_text(3, 1, 1) +
                "\n\nLeft out of the selection:\n2 readings of another array type" +
                stored_default_errors_text(1));
  EXPECT_EQ(data_lines_of("field.dat").size(), 1u);

  chosen_line = OutputLinePair{"100N", 100, "100N", 100};
  ASSERT_EQ(run("field.dat"), OutputStatus::Written);
  EXPECT_EQ(prompt_->texts().back(),
            processing_done_in(path("out")) + stored_default_errors_text(1));

  // Nothing of the chosen type on the chosen line: the readings left out are named.
  chosen_line = OutputLinePair{"200N", 200, "200N", 200};
  ASSERT_EQ(run("field.dat"), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"There is no data satisfying your selection criteria" +
                                     chosen_readings_text(2, 0, 0) +
                                     "\n\nLeft out of the selection:\n2 readings of another "
                                     "array type"});

  // Pole-dipole, its remote C2 10,000 km off.
  chosen_line.reset();
  db().Execute(
      "UPDATE [Readings Data Table] SET SurveyType = 2, C2 = 9999999, C2X = 9999999 WHERE "
      "RxLine = '100N'");
  test_choices().condition.current_survey_type = 2;
  ASSERT_EQ(run("field.dat"), OutputStatus::Written);
  const std::vector<std::string> l = res3d_file_lines(read_file("out/field.dat"));
  const auto x_grid = std::find(l.begin(), l.end(), "x-location of grid-lines");
  ASSERT_NE(x_grid, l.end());
  // C1 at 0, P1 and P2 at 20.
  EXPECT_EQ(*(x_grid + 1), "         0.0        20.0");
}

// A reading of another array type is counted under its type, inside the clip area or
// not, whichever clip applies: each reading once, under the first condition it fails.
TEST_F(OldRes3dExportTest, AReadingOfAnotherArrayTypeIsCountedOnceWhateverTheArea) {
  old_reading();
  // Its plot point inside the area, its electrodes east of it.
  old_reading(line_200n({{"SurveyType", Value(11)}, {"PlotPointX", Value(15.0)}}));
  // Its plot point too.
  old_reading(line_200n({{"SurveyType", Value(11)}}));
  output_window_state().survey_type_count = 2;
  test_choices().condition.current_survey_type = 1;
  OutputWindowState& area = output_window_state();
  area.clip_min_x = -1, area.clip_max_x = 25, area.clip_min_y = -1, area.clip_max_y = 11;
  test_options().clip_to_limits = -1;
  const std::string counted = chosen_readings_text(3, 1, 1) +
                              "\n\nLeft out of the selection:\n2 readings of another array type";
  const struct {
    const char* name;
    int16_t electrodes;
  } cases[] = {{"plot points", 0}, {"electrodes", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_options().clip_rx_electrodes = c.electrodes;
    ASSERT_EQ(run("field.dat"), OutputStatus::Written);
    EXPECT_EQ(prompt_->texts().back(),
              processing_done_in(path("out")) + counted + stored_default_errors_text(1));
    EXPECT_EQ(data_lines_of("field.dat").size(), 1u);
  }
}

}  // namespace
}  // namespace orvex::output

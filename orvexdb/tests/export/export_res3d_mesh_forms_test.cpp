// The drillhole and trapezoidal forms of the Res3dinv mesh and the Res3dinv topography,
// over a survey database with stations, a survey transform and downhole electrodes.
#include "../support/location_test_support.h"

#include "dbmaint/locations/location_state.h"
#include "dbmaint/optional_tables.h"
#include "export/output_file.h"
#include "export/output_window_state.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d/res3d_mesh_section.h"
#include "export/res3d/res3d_topography.h"
#include "export/selection/output_selection_state.h"
#include "geometry/elevation_triangulation.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/survey_transform_fit.h"

#include "res3d_test_files.h"
#include "press_options_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::output {
namespace {

using kestrine::dao::Value;

// Station elevations lie on this plane of the local position.
constexpr dbmaint::testing::Plane kRes3dGround{100, 0.1, 0.2};
// Map positions are the local ones shifted by (1000, 2000).
constexpr double kRes3dMapDx = 1000, kRes3dMapDy = 2000;

class Res3dMeshFormsTest : public dbmaint::testing::LocationTest {
 protected:
  void SetUp() override {
    LocationTest::SetUp();
    transform(0, 1, 1, 0, 0, kRes3dMapDx, kRes3dMapDy);
    geometry::read_transform_table(survey().transforms.rs,
                                   geometry::geometry_state().survey_transform);
    OutputOptions& o = test_options();
    o.use_elevations = 1;
    o.elevation_rounding = 0.1f;
    o.x_rounding = o.y_rounding = 10;
  }

  // Five stations on the ground plane; the middle one 0.6 east of (50, 50).
  void ground_stations() {
    int32_t n = 0;
    for (const auto& [x, y] :
         std::vector<std::pair<double, double>>{{0, 0}, {100, 0}, {0, 100}, {100, 100}, {50.6, 50}})
      station("L1", ++n, x, y, x + kRes3dMapDx, y + kRes3dMapDy, kRes3dGround.at(x, y));
  }
  void triangulate(int32_t frame) {
    auto& g = geometry::geometry_state();
    ASSERT_TRUE(geometry::create_elevation_triangulation(frame, g.elevation, g.survey_transform));
  }
  void nodes(const std::vector<double>& xs, const std::vector<double>& ys) {
    auto& n = run_.nodes;
    n.x_nodes.clear();
    n.y_nodes.clear();
    for (double x : xs) n.x_nodes.add(x);
    for (double y : ys) n.y_nodes.add(y);
  }
  // Adds a reading to the selection; `into_record` false: a row the selection left out.
  void selected_reading(const std::vector<std::pair<std::string, Value>>& columns,
                        bool into_record = true) {
    auto& s = run_.selection;
    s.selected_row_ids.push_back(reading(columns));
    s.selected_row_records.push_back(into_record ? ++records_ : -1);
  }
  static void hole(const std::string& id, double x, double y, float rl) {
    auto& list = dbmaint::location_state().drillholes;
    dbmaint::Drillhole h;
    h.HoleID = id, h.X = x, h.Y = y, h.RL = rl;
    list.holes.push_back(h);
    list.Count = static_cast<int32_t>(list.holes.size());
    list.HolesInUse = -1;
  }
  void hole_electrode(const std::string& id, double x, double y, double z) {
    db().Execute("INSERT INTO [Drillhole Electrodes] (HoleID, X, Y, Z) VALUES (?, ?, ?, ?)",
                 {Value(id), Value(x), Value(y), Value(z)});
  }

  std::vector<std::string> lines_of(const std::string& name) {
    return res3d_file_lines(read_file(name));
  }
  std::vector<std::string> mesh(int32_t& status) {
    OutputFile out(path("mesh.dat"));
    run_.options = test_options();
    output_res3d_mesh(out, run_, status);
    out.finish();
    return lines_of("mesh.dat");
  }
  // The topography: the side file's lines, then (in `block`) the data file's.
  std::vector<std::string> topo(std::vector<std::string>& block, int32_t& status) {
    OutputFile out(path("data.dat"));
    run_.options = test_options();
    output_res3d_topo(path("data_topo.xyz"), out, run_, status);
    out.finish();
    block = lines_of("data.dat");
    return lines_of("data_topo.xyz");
  }

  int32_t records_ = 0;
  // The run the sections are handed.
  Res3dRun run_;
};

// ---- Drillhole form --------------------------------------------------------------------

TEST_F(Res3dMeshFormsTest, DrillholeGridHasSquareCellsOverTheCollars) {
  dbmaint::create_drillhole_electrodes_table();
  struct Case {
    float ry;
    double y1, y2;
    std::string sizes, y_line;
  };
  const std::vector<Case> cases{
      {10, 0, 20, "12,9", "-70.0 -30.0 -10.0 0.0 10.0 20.0 30.0 50.0 90.0"},
      {25, 0, 20, "12,10", "-70.0 -30.0 -10.0 0.0 10.0 20.0 30.0 40.0 60.0 100.0"},
      {10, 20, 20, "12,8", "-50.0 -10.0 10.0 20.0 30.0 40.0 60.0 100.0"},
  };
  for (const Case& c : cases) {
    dbmaint::reset_location_state();
    hole("DH1", 3, c.y1, 100);
    hole("DH2", 48, c.y2, 100);
    test_options().y_rounding = c.ry;
    int32_t status = 1;
    const auto l = mesh(status);
    ASSERT_EQ(status, 0);
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[0], c.sizes) << c.ry;
    EXPECT_EQ(l[1], "Nonuniform grid");
    EXPECT_EQ(l[2], "x-location of grid-lines");
    EXPECT_EQ(l[3], "-70.0 -30.0 -10.0 0.0 10.0 20.0 30.0 40.0 50.0 60.0 80.0 120.0");
    EXPECT_EQ(l[4], "y-location of grid-lines");
    EXPECT_EQ(l[5], c.y_line) << c.ry;
  }
}

TEST_F(Res3dMeshFormsTest, DrillholeElectrodesAreListedDeepestLastAndCountedByDepth) {
  dbmaint::create_drillhole_electrodes_table();
  hole("DH'1", 3, 0, 100);
  hole("DH2", 48, 20, 100.4f);
  hole_electrode("DH'1", 3.5, 0.25, 80);
  hole_electrode("DH'1", 3.5, 0.25, 90);
  hole_electrode("DH'1", 3.5, 0.25, 80);
  hole_electrode("DH2", 48, 20, 95);
  hole_electrode("DH3", 1, 1, 1);
  test_options().res3d_vector_data = -1;
  test_options().output_secondary = 1;
  int32_t status = 1;
  const auto l = mesh(status);
  ASSERT_EQ(status, 0);
  const std::vector<std::string> expected{
      "11",
      "16",
      "Type of measurements (Two component values=0, Apparent resistivity amplitude and "
      "resistance ratio =1)",
      "1",
      "Point Electrodes Present",
      "Number of point electrodes",
      "3",
      "Subsurface point electrodes present",
      "Compressed format used for point electrodes coordinates",
      "1         3.50         0.25  0.0         10.00",
      "2         3.50         0.25  0.0         20.00",
      "3         3.50         0.25  0.0         20.00",
      "4        48.00        20.00  0.0          5.00",
  };
  ASSERT_EQ(l.size(), 6 + expected.size());
  EXPECT_EQ(std::vector<std::string>(l.begin() + 6, l.end()), expected);
}

TEST_F(Res3dMeshFormsTest, DrillholeFormFailsWhereItCannotBeWritten) {
  dbmaint::create_drillhole_electrodes_table();
  struct Case {
    double x1, x2, electrode_x;
    const char* named;
  };
  // All collars at one X (a multiple of the step): cells of width 0. A coordinate wider
  // than its field.
  for (const Case& c :
       std::vector<Case>{{50, 50, 3, "width of 0"}, {3, 48, 1234567890.5, "1234567890.50"}}) {
    dbmaint::reset_location_state();
    db().Execute("DELETE FROM [Drillhole Electrodes]");
    hole("DH1", c.x1, 0, 100);
    hole("DH2", c.x2, 20, 100);
    hole_electrode("DH1", c.electrode_x, 0, 90);
    prompt_->clear();
    int32_t status = 0;
    mesh(status);
    EXPECT_EQ(status, -1);
    ASSERT_EQ(prompt_->texts().size(), 1u);
    EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while creating the red3d mesh: ", 0),
              0u);
    EXPECT_NE(prompt_->texts()[0].find(c.named), std::string::npos) << prompt_->texts()[0];
  }
}

// ---- Trapezoidal form ------------------------------------------------------------------

class Res3dTrapezoidTest : public Res3dMeshFormsTest {
 protected:
  void SetUp() override {
    Res3dMeshFormsTest::SetUp();
    ground_stations();
    test_options().res3d_trapezoidal_mesh = -1;
    // P1 stands at local (30.2, 50), elevation 77; the other electrodes far away.
    selected_reading({{"C1X", Value(500.0)},
                      {"C1Y", Value(500.0)},
                      {"MapC1X", Value(5000.0)},
                      {"MapC1Y", Value(5000.0)},
                      {"C2X", Value(500.0)},
                      {"C2Y", Value(500.0)},
                      {"MapC2X", Value(5000.0)},
                      {"MapC2Y", Value(5000.0)},
                      {"P1X", Value(30.2)},
                      {"P1Y", Value(50.0)},
                      {"MapP1X", Value(1030.2)},
                      {"MapP1Y", Value(2050.0)},
                      {"P1Z", Value(77.0)},
                      {"P2X", Value(500.0)},
                      {"P2Y", Value(500.0)},
                      {"MapP2X", Value(5000.0)},
                      {"MapP2Y", Value(5000.0)}});
    // A row the selection left out, at (70, 50): it must not answer for that node.
    selected_reading({{"C1X", Value(70.0)},
                      {"C1Y", Value(50.0)},
                      {"MapC1X", Value(1070.0)},
                      {"MapC1Y", Value(2050.0)},
                      {"C1Z", Value(5.0)}},
                     false);
    // The middle station lies 0.6 from (50, 50); an electrode stands right on it.
    selected_reading({{"C1X", Value(50.0)},
                      {"C1Y", Value(50.0)},
                      {"MapC1X", Value(1050.0)},
                      {"MapC1Y", Value(2050.0)},
                      {"C1Z", Value(9.0)}});
  }
};

TEST_F(Res3dTrapezoidTest, NodesTakeAStationAnElectrodeOrTheGround) {
  struct Case {
    int32_t coordinates;
    int16_t transformed;
    int32_t use_elevations;
    std::vector<double> xs;
    double y;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {0,
       0,
       1,
       {30, 50, 70},
       50,
       {"30.00 50.00 77.00", "50.00 50.00 115.06", "70.00 50.00 117.00"}},
      {1,
       0,
       1,
       {1030, 1050, 1070},
       2050,
       {"1030.20 2050.00 77.00", "1050.60 2050.00 115.06", "1070.00 2050.00 117.00"}},
      // The output transform moves X by 500: the look-ups undo it.
      {1,
       -1,
       1,
       {1530, 1550, 1570},
       2050,
       {"1530.20 2050.00 77.00", "1550.60 2050.00 115.06", "1570.00 2050.00 117.00"}},
      {0, 0, 0, {30, 50, 70}, 50, {"30.00 50.00  0", "50.00 50.00  0", "70.00 50.00  0"}},
  };
  for (const Case& c : cases) {
    triangulate(geometry::frame_map);
    OutputOptions& o = test_options();
    o.coordinate_mode = c.coordinates;
    o.use_elevations = c.use_elevations;
    Res3dRun& state = run_;
    state.use_output_transform = c.transformed;
    geometry::reset_point_transform(state.output_transform);
    state.output_transform.new_origin_x = 500;
    geometry::initialise_point_transform(state.output_transform);
    nodes(c.xs, {c.y});
    int32_t status = 1;
    const auto l = mesh(status);
    ASSERT_EQ(status, 0);
    const std::vector<std::string> expected_head{" 3 ", " 1 ", "Trapezoidal Grid used",
                                                 "Location of electrodes given by line", "Line 1"};
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 5), expected_head);
    EXPECT_EQ(std::vector<std::string>(l.begin() + 5, l.begin() + 8), c.lines)
        << c.coordinates << " " << c.transformed;
    EXPECT_EQ(l[8],
              "Type of geometric factor (0=horizontal distance, 1=linear distance, 2=user "
              "defined)");
    EXPECT_EQ(l[9], "0");
  }
}

TEST_F(Res3dTrapezoidTest, LocalGridRebuildsTheTriangulationInLocalCoordinates) {
  triangulate(geometry::frame_map);
  test_options().coordinate_mode = 0;
  nodes({70}, {50});
  int32_t status = 1;
  mesh(status);
  ASSERT_EQ(status, 0);
  double z = 0;
  ASSERT_TRUE(geometry::triangulated_elevation(geometry::geometry_state().elevation, 70, 50, z));
  EXPECT_NEAR(z, kRes3dGround.at(70, 50), 1e-6);
}

// ---- Topography ------------------------------------------------------------------------

TEST_F(Res3dMeshFormsTest, TopographyListsEveryNodeAndWritesTheBlock) {
  ground_stations();
  struct Case {
    const char* name;
    int32_t coordinates;
    int16_t transformed, swapped, point_electrodes;
    std::vector<double> xs, ys;
    std::vector<std::string> file, block;
  };
  const std::vector<Case> cases{
      {"map",
       1,
       0,
       0,
       0,
       {1010, 1020},
       {2030, 2040},
       {"X, Y, Z", "1010.00 2030.00 107.00", "1010.00 2040.00 109.00", "1020.00 2030.00 108.00",
        "1020.00 2040.00 110.00"},
       {"Topography", "2", " 107.0 108.0", " 109.0 110.0"}},
      {"swapped",
       1,
       0,
       -1,
       0,
       {1010, 1020},
       {2030, 2040},
       {"X, Y, Z", "1010.00 2030.00 107.00", "1010.00 2040.00 109.00", "1020.00 2030.00 108.00",
        "1020.00 2040.00 110.00"},
       {"Topography", "2", " 107.0 109.0", " 108.0 110.0"}},
      {"local",
       0,
       0,
       0,
       0,
       {10, 20},
       {30},
       {"X, Y, Z", "10.00 30.00 107.00", "20.00 30.00 108.00"},
       {"Topography", "2", " 107.0 108.0"}},
      {"transformed",
       1,
       -1,
       0,
       0,
       {1510, 1520},
       {2030},
       {"X, Y, Z", "1510.00 2030.00 107.00", "1520.00 2030.00 108.00"},
       {"Topography", "2", " 107.0 108.0"}},
      {"point electrodes",
       1,
       0,
       0,
       -1,
       {1010, 1020},
       {2030},
       {"X, Y, Z", "1010.00 2030.00 107.00", "1020.00 2030.00 108.00"},
       {"0", "0", "0", "0", "0"}},
  };
  for (const Case& c : cases) {
    OutputOptions& o = test_options();
    o.coordinate_mode = c.coordinates;
    o.res3d_swap_xy = c.swapped;
    o.res3d_point_electrodes = c.point_electrodes;
    triangulate(c.coordinates == 1 ? geometry::frame_map : 0);
    Res3dRun& state = run_;
    state.use_output_transform = c.transformed;
    geometry::reset_point_transform(state.output_transform);
    state.output_transform.new_origin_x = 500;
    geometry::initialise_point_transform(state.output_transform);
    nodes(c.xs, c.ys);
    std::vector<std::string> block;
    int32_t status = 1;
    EXPECT_EQ(topo(block, status), c.file) << c.name;
    EXPECT_EQ(block, c.block) << c.name;
    EXPECT_EQ(status, 0);
  }
}

TEST_F(Res3dMeshFormsTest, TopographyRoundsToATenthAndPadsTheGrid) {
  int32_t n = 0;
  for (const auto& [x, y] :
       std::vector<std::pair<double, double>>{{0, 0}, {100, 0}, {0, 100}, {100, 100}, {50, 50}})
    station("L1", ++n, x, y, x + kRes3dMapDx, y + kRes3dMapDy, 101.26);
  triangulate(geometry::frame_map);
  OutputOptions& o = test_options();
  o.coordinate_mode = 1;
  o.res3d_x_padding = 5;
  o.res3d_x_padding_cells = 1;
  o.res3d_y_padding_cells = 4;
  nodes({1010, 1020, 1030}, {2010, 2020});
  std::vector<std::string> block;
  int32_t status = 1;
  const auto file = topo(block, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(file.size(), 11u);
  EXPECT_EQ(file[1], "1005.00 2010.00 101.30");
  EXPECT_EQ(file[10], "1035.00 2020.00 101.30");
  ASSERT_EQ(block.size(), 4u);
  EXPECT_EQ(block[2], " 101.3 101.3 101.3 101.3 101.3");
}

TEST_F(Res3dMeshFormsTest, TopographyWithoutAnyGroundIsZero) {
  test_options().coordinate_mode = 1;
  nodes({1010}, {2010});
  std::vector<std::string> block;
  int32_t status = 1;
  EXPECT_EQ(topo(block, status), (std::vector<std::string>{"X, Y, Z", "1010.00 2010.00 0.00"}));
  EXPECT_EQ(block, (std::vector<std::string>{"Topography", "2", " 0.0"}));
}

TEST_F(Res3dMeshFormsTest, TopographyFileThatCannotBeWrittenFailsTheSection) {
  test_options().coordinate_mode = 1;
  nodes({1010}, {2010});
  OutputFile out(path("data.dat"));
  int32_t status = 0;
  run_.options = test_options();
  output_res3d_topo(path("no such folder/data_topo.xyz"), out, run_, status);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while creating the red3d topo: ", 0), 0u);
}

}  // namespace
}  // namespace orvex::output

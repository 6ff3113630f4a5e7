// The mesh nodes of a Res3dinv export and the grid-line blocks of its non-uniform mesh:
// rounding to the steps, distinct nodes with their counts, gap refinement and uniform
// axes, the 120-character lines and fields that never cut or join.
#include "dbmaint/locations/location_state.h"
#include "export/output_file.h"
#include "export/output_numbers.h"
#include "export/output_window_state.h"
#include "export/res3d/res3d_electrode_nodes.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d/res3d_grid_lines.h"
#include "export/res3d/res3d_mesh_section.h"
#include "export/selection/output_selection_state.h"

#include "../support/util_test_support.h"

#include "res3d_test_files.h"
#include "press_options_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::output {
namespace {

// A dipole-dipole reading along y = 0 with electrodes at x, x + 10, x + 20, x + 30.
OutputReadingRecord res3d_nodes_reading(double x, double z = -1e32) {
  OutputReadingRecord r;
  r.C1X = x, r.C2X = x + 10, r.P1X = x + 20, r.P2X = x + 30;
  r.C1Z = r.C2Z = r.P1Z = r.P2Z = z;
  return r;
}

class Res3dNodesTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    OutputOptions& o = test_options();
    o.x_rounding = o.y_rounding = 1;
    o.elevation_rounding = 0.1f;
    o.use_elevations = 1;
  }
  void select(const std::vector<OutputReadingRecord>& records) {
    auto& s = run_.selection;
    s.output_readings.assign(records.begin(), records.end());
    s.output_reading_count = static_cast<int32_t>(records.size());
  }
  int32_t build() {
    int32_t status = 1;
    run_.options = test_options();
    build_res3d_electrode_nodes(run_, status);
    return status;
  }
  const SortedValueList& xs() const { return run_.nodes.x_nodes; }
  // The file's lines, without their CR LF ends.
  std::vector<std::string> lines_of(const std::string& name) {
    return res3d_file_lines(read_file(name));
  }
  // The mesh section written to a file of its own.
  std::vector<std::string> mesh_lines(int32_t& status) {
    OutputFile out(path("mesh.dat"));
    run_.options = test_options();
    output_res3d_mesh(out, run_, status);
    out.finish();
    return lines_of("mesh.dat");
  }
  std::vector<std::string> block_lines(const std::vector<double>& nodes, float padding,
                                       int32_t count) {
    OutputFile out(path("block.dat"));
    write_grid_line_block(out, nodes, padding, count);
    out.finish();
    return lines_of("block.dat");
  }

  // The run the nodes are built into.
  Res3dRun run_;
};

TEST_F(Res3dNodesTest, RoundsToTheStepWithHalvesToEven) {
  struct Case {
    double value, step, expected;
  };
  for (const Case& c : std::vector<Case>{{25, 10, 20},
                                         {35, 10, 40},
                                         {-25, 10, -20},
                                         {14, 10, 10},
                                         {101.26, 0.1, 101.3},
                                         {7, 2.5, 7.5}}) {
    EXPECT_NEAR(round_to_step(c.value, c.step), c.expected, 1e-9) << c.value << " / " << c.step;
  }
  EXPECT_THROW(round_to_step(1e12, 1), std::overflow_error);
}

TEST_F(Res3dNodesTest, RoundingModesMoveOnlyTheirCoordinates) {
  test_options().x_rounding = 10;
  test_options().y_rounding = 5;
  struct Case {
    int32_t mode;
    ElectrodePoint expected;
  };
  for (const Case& c : std::vector<Case>{{keep_electrodes, {26, 13, 10.26}},
                                         {move_to_xyz_node, {30, 15, 10.3}},
                                         {move_to_xy_node, {30, 15, 10.26}},
                                         {move_to_z_node, {26, 13, 10.3}}}) {
    ElectrodePoints p{{{26, 13, 10.26}, {26, 13, 10.26}, {26, 13, 10.26}, {26, 13, -1e32}}};
    apply_rounding_to_electrodes(c.mode, test_options(), p);
    EXPECT_NEAR(p[0].x, c.expected.x, 1e-9) << c.mode;
    EXPECT_NEAR(p[0].y, c.expected.y, 1e-9) << c.mode;
    // The elevation step is the single 0.1.
    EXPECT_NEAR(p[0].z, c.expected.z, 1e-5) << c.mode;
    EXPECT_EQ(p[3].z, -1e32) << "an unset elevation stays unset";
  }
}

TEST_F(Res3dNodesTest, ElectrodesRoundingToOneMultipleGiveOneNodeWithTheirCount) {
  test_options().x_rounding = 10;
  // Each electrode of the second reading (4, 14, 24, 34) rounds onto one of the first's.
  select({res3d_nodes_reading(0), res3d_nodes_reading(4)});
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(xs().values, (std::vector<double>{0, 10, 20, 30}));
  EXPECT_EQ(xs().occurrences, (std::vector<int32_t>{2, 2, 2, 2}));
  EXPECT_EQ(run_.nodes.y_nodes.values, std::vector<double>{0});
  EXPECT_EQ(run_.nodes.y_nodes.occurrences, std::vector<int32_t>{8});
}

TEST_F(Res3dNodesTest, DrillholeGeometryKeepsPositionsUnrounded) {
  test_options().x_rounding = 10;
  dbmaint::location_state().drillholes.HolesInUse = -1;
  select({res3d_nodes_reading(4)});
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(xs().values, (std::vector<double>{4, 14, 24, 34}));
}

TEST_F(Res3dNodesTest, ExcludedC2NeverBecomesANode) {
  test_options().res3d_exclude_c2 = -1;
  auto r = res3d_nodes_reading(0);
  r.C1Z = r.P1Z = r.P2Z = 50;
  r.C2Z = 77;
  select({r});
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(xs().values, (std::vector<double>{0, 20, 30}));
  const SortedValueList& z = run_.nodes.elevations;
  ASSERT_EQ(z.count, 1);
  EXPECT_NEAR(z.values[0], 50, 1e-5);
  EXPECT_EQ(z.occurrences[0], 3);
  EXPECT_EQ(run_.selection.output_elevations.count, 3);
}

TEST_F(Res3dNodesTest, WithoutUsableElevationsTheListHoldsZeroCountedPerReading) {
  struct Case {
    int32_t use_elevations;
    double z;
  };
  for (const Case& c : std::vector<Case>{{0, 12.5}, {1, -1e32}}) {
    test_options().use_elevations = c.use_elevations;
    select({res3d_nodes_reading(0, c.z), res3d_nodes_reading(5, c.z), res3d_nodes_reading(9, c.z)});
    ASSERT_EQ(build(), 0);
    const SortedValueList& z = run_.nodes.elevations;
    EXPECT_EQ(z.values, std::vector<double>{0});
    EXPECT_EQ(z.occurrences, std::vector<int32_t>{3});
  }
}

TEST_F(Res3dNodesTest, ElevationsAreRoundedToATenth) {
  auto r = res3d_nodes_reading(0, 50.04);
  r.P2Z = 50.06;
  select({r});
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(run_.nodes.elevations.count, 2);
  EXPECT_NEAR(run_.nodes.elevations.values[1], 50.1, 1e-5);
}

TEST_F(Res3dNodesTest, AQuotientBeyondThirtyTwoBitsFailsTheBuild) {
  test_options().x_rounding = 0.001f;
  select({res3d_nodes_reading(1e7)});
  EXPECT_EQ(build(), -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while generating the inversion mesh: ", 0),
            0u);
}

TEST_F(Res3dNodesTest, RefinementFillsWideGapsOrMakesTheAxisUniform) {
  struct Case {
    std::vector<double> nodes;
    float max_cell;
    bool uniform;
    std::vector<double> expected;
  };
  const std::vector<Case> cases{
      {{0, 20}, 10, false, {0, 10, 20}},
      {{0, 25}, 10, false, {0, 25.0 / 3, 50.0 / 3, 25}},
      {{0, 10}, 10, false, {0, 10}},
      // Above 10 only beyond single precision: not split.
      {{0, 10.0000000001}, 10, false, {0, 10.0000000001}},
      {{0, 10, 40}, 10, false, {0, 10, 20, 30, 40}},
      {{0, 35, 100}, 30, true, {0, 30, 60, 90}},
      {{0, 100}, 40, true, {0, 40, 80, 120}},
      {{5}, 40, true, {5}},
      {{0, 100}, 0, false, {0, 100}},
  };
  for (const Case& c : cases) {
    SortedValueList list;
    for (double v : c.nodes) list.add(v);
    refine_node_list(list, c.max_cell, c.uniform);
    ASSERT_EQ(list.count, static_cast<int32_t>(c.expected.size())) << c.max_cell;
    for (std::size_t k = 0; k < c.expected.size(); ++k)
      EXPECT_NEAR(list.values[k], c.expected[k], 1e-9) << c.max_cell << " node " << k;
    if (!c.uniform && c.expected.size() == 3) {
      EXPECT_EQ(list.occurrences[1], 0) << "a node put into a gap";
    }
  }
}

TEST_F(Res3dNodesTest, BuildRefinesUnlessTheMeshIsTrapezoidal) {
  OutputOptions& o = test_options();
  o.res3d_max_x_cell = 4;
  select({res3d_nodes_reading(0)});
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(xs().count, 10);
  o.res3d_trapezoidal_mesh = -1;
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(xs().values, (std::vector<double>{0, 10, 20, 30}));
}

TEST_F(Res3dNodesTest, GridLineBlocksBreakAfterOneHundredAndTwentyCharacters) {
  std::vector<double> ten, eleven, twenty_five;
  for (int k = 0; k < 25; ++k) {
    if (k < 10) ten.push_back(k * 10.0);
    if (k < 11) eleven.push_back(k * 10.0);
    twenty_five.push_back(k * 10.0);
  }
  auto l = block_lines(ten, 0, 3);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].size(), 120u);
  EXPECT_EQ(l[0].substr(0, 24), "         0.0        10.0");
  l = block_lines(eleven, 0, 1);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].size(), 132u);
  EXPECT_EQ(l[1], "");
  l = block_lines(twenty_five, 5, 3);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].size(), 11u * 12);
  EXPECT_EQ(l[0].substr(0, 36), "       -15.0       -10.0        -5.0");
  EXPECT_EQ(l[0].substr(36, 12), "         0.0");
  EXPECT_EQ(l[1].size(), 11u * 12);
  EXPECT_EQ(l[2].size(), 9u * 12);
  EXPECT_EQ(l[2].substr(6 * 12), "       245.0       250.0       255.0");
}

TEST_F(Res3dNodesTest, AGridLineValueNeverRunsIntoTheOneBefore) {
  auto l = block_lines({0, 123456789.0}, 0, 0);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0], "         0.0 123456789.0");
  EXPECT_THROW(block_lines({0, 1234567890.0}, 0, 0), OutputError);
  EXPECT_THROW(block_lines({-123456789.0}, 0, 0), OutputError);
}

TEST_F(Res3dNodesTest, NonUniformMeshListsBothAxesWithTheirPadding) {
  OutputOptions& o = test_options();
  auto& nodes = run_.nodes;
  for (double x : {0.0, 10.0, 20.0}) nodes.x_nodes.add(x);
  for (double y : {100.0, 150.0}) nodes.y_nodes.add(y);
  struct Case {
    float px, py;
    int32_t mx, my;
    int16_t swap;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {0,
       0,
       4,
       4,
       0,
       {" 3 ", " 2 ", "Nonuniform grid", "x-location of grid-lines",
        "         0.0        10.0        20.0", "y-location of grid-lines",
        "       100.0       150.0"}},
      {5,
       0,
       1,
       2,
       0,
       {" 5 ", " 2 ", "Nonuniform grid", "x-location of grid-lines",
        "        -5.0         0.0        10.0        20.0        25.0", "y-location of grid-lines",
        "       100.0       150.0"}},
      {5,
       30,
       0,
       1,
       -1,
       {" 4 ", " 3 ", "Nonuniform grid", "x-location of grid-lines",
        "        70.0       100.0       150.0       180.0", "y-location of grid-lines",
        "         0.0        10.0        20.0"}},
  };
  for (const Case& c : cases) {
    o.res3d_x_padding = c.px, o.res3d_y_padding = c.py;
    o.res3d_x_padding_cells = c.mx, o.res3d_y_padding_cells = c.my;
    o.res3d_swap_xy = c.swap;
    int32_t status = 1;
    EXPECT_EQ(mesh_lines(status), c.expected) << c.px << " " << c.swap;
    EXPECT_EQ(status, 0);
  }
}

TEST_F(Res3dNodesTest, ANodeTooWideForItsFieldFailsTheMesh) {
  auto& nodes = run_.nodes;
  nodes.x_nodes.add(0);
  nodes.x_nodes.add(1234567890.0);
  nodes.y_nodes.add(0);
  int32_t status = 0;
  mesh_lines(status);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while creating the red3d mesh: ", 0), 0u);
  EXPECT_NE(prompt_->texts()[0].find("1234567890.0"), std::string::npos);
}

}  // namespace
}  // namespace orvex::output

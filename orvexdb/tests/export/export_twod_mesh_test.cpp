// The UBC DAVO2Z mesh of a line: the padding lists, both axes of the mesh file, its
// drawing as read by an independent DXF reader, and the topography index of the columns.
#include "support/gdal_test_tools.h"
#include "../support/util_test_support.h"

#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/electrode_nodes.h"
#include "export/twod/twod_export_state.h"
#include "export/twod/ubc2d/ubc2d_mesh.h"
#include "twod_line_records_test_support.h"

#include "settings/settings_choice.h"
#include "settings/settings_store.h"

#include "../support/config_folder_override.h"
#include "press_options_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace orvex::output {
namespace {

std::vector<double> mesh_stations(double first, double last, double step) {
  std::vector<double> s;
  for (double x = first; x <= last + 1e-9; x += step) s.push_back(x);
  return s;
}

// A position as the mesh file writes it: three decimals right-aligned in 12 columns.
std::string mesh_pos(const std::string& digits) {
  return std::string(12 - digits.size(), ' ') + digits;
}
// A line that starts with ten blanks, its position and what follows.
std::string mesh_line(const std::string& digits, const std::string& rest) {
  return std::string(10, ' ') + mesh_pos(digits) + rest;
}
// A line of the vertical axis that starts with twelve blanks.
std::string depth_line(const std::string& digits) {
  return std::string(12, ' ') + mesh_pos(digits) + "   1";
}

TEST(TwoDMeshAxes, LateralPaddingGivesTheOuterLinesAndNodes) {
  const MeshAxisLines a = mesh_x_axis(mesh_stations(0, 500, 25), 25, 4, {1, 1, 1, 5, 10});
  const std::vector<std::string> expected = {
      "    -450.000    -200.000   1", mesh_line("-75.000", "   1"), mesh_line("-50.000", "   1"),
      mesh_line("-25.000", "   1"),   mesh_line("0.000", "   4"),   mesh_line("500.000", "  80"),
      mesh_line("525.000", "   4"),   mesh_line("550.000", "   1"), mesh_line("575.000", "   1"),
      mesh_line("700.000", "   1"),   mesh_line("950.000", "   1")};
  EXPECT_EQ(a.lines, expected);
  EXPECT_EQ(a.nodes.size() - 1, 97u);
  EXPECT_EQ(a.nodes[1], -450);
  EXPECT_EQ(a.nodes.back(), 950);
  EXPECT_EQ(a.smallest_spacing, 25);

  const MeshAxisLines plain = mesh_x_axis(mesh_stations(0, 500, 25), 25, 4, {});
  const std::vector<std::string> unpadded = {
      "    -450.000    -200.000   1", mesh_line("-75.000", "   1"), mesh_line("-25.000", "   2"),
      mesh_line("0.000", "   4"),     mesh_line("500.000", "  80"), mesh_line("525.000", "   4"),
      mesh_line("575.000", "   2"),   mesh_line("700.000", "   1"), mesh_line("950.000", "   1")};
  EXPECT_EQ(plain.lines, unpadded);
  EXPECT_EQ(plain.nodes, a.nodes);
}

TEST(TwoDMeshAxes, RunsOfOneSpacingOrTwiceIt) {
  struct Case {
    std::vector<double> stations;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {{0, 25, 50, 100, 125}, {mesh_line("125.000", "  20")}},
      {{0, 25, 50, 80}, {mesh_line("50.000", "   8"), mesh_line("80.000", "   4")}},
      // A count of four digits or more keeps a blank before it (2 km at 5 m).
      {mesh_stations(0, 2000, 5), {mesh_line("2000.000", " 1600")}},
      {mesh_stations(0, 15000, 1), {mesh_line("15000.000", " 60000")}},
  };
  for (const Case& c : cases) {
    const MeshAxisLines a = mesh_x_axis(c.stations, 25, 4, {});
    std::vector<std::string> runs(a.lines.begin() + 4, a.lines.end() - 4);
    EXPECT_EQ(runs, c.runs) << c.stations.size();
  }
}

TEST(TwoDMeshAxes, OneLateralPaddingEntryStartsAtTheOrigin) {
  const MeshAxisLines a = mesh_x_axis({0, 25, 50}, 25, 4, {2});
  ASSERT_GE(a.lines.size(), 3u);
  EXPECT_EQ(a.lines[0], "     -50.000       0.000   8");
  EXPECT_EQ(a.lines[1], mesh_line("50.000", "   8"));
  EXPECT_EQ(a.lines[2], mesh_line("100.000", "   8"));
  EXPECT_EQ(a.nodes.size() - 1, 1u + 8 + 8 + 8);
}

TEST(TwoDMeshAxes, DepthAxisWithAndWithoutGrowth) {
  const std::vector<double> padding = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 8, 16};
  const MeshDepthLines flat = mesh_z_axis(3.125f, 0, 0, 16, 1, padding);
  ASSERT_EQ(flat.lines.size(), 17u);
  EXPECT_EQ(flat.lines[0], "       0.000      50.000  16");
  EXPECT_EQ(flat.lines[1], depth_line("53.125"));
  EXPECT_EQ(flat.lines[16], depth_line("200.000"));
  EXPECT_EQ(flat.core_depth, 50);
  EXPECT_EQ(flat.nodes.size() - 1, 33u);
  EXPECT_EQ(flat.nodes.back(), -200);

  // Elevations spanning 10 m with h 2.5: 6 cells above the core.
  const MeshDepthLines hilly = mesh_z_axis(2.5f, 100, 110, 4, 1, {});
  EXPECT_EQ(hilly.lines, std::vector<std::string>{"       0.000      25.000  10"});

  // Growth 2: one line a core cell; the padding multiplies the last core cell only.
  const MeshDepthLines grown = mesh_z_axis(1, 100, 101, 3, 2, {1, 3});
  const std::vector<std::string> expected = {"       0.000       3.000  3", depth_line("4.000"),
                                             depth_line("6.000"),           depth_line("10.000"),
                                             depth_line("14.000"),          depth_line("26.000")};
  EXPECT_EQ(grown.lines, expected);
  EXPECT_EQ(grown.core_depth, 10);

  const MeshDepthLines flat_grown = mesh_z_axis(1, 0, 0, 2, 2, {});
  EXPECT_EQ(flat_grown.lines,
            (std::vector<std::string>{"       0.000       1.000   1", depth_line("3.000")}));
}

// ---- Settings of the padding lists -----------------------------------------------------

class TwoDPaddingTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    config_.emplace(path("config"));
  }
  void TearDown() override {
    config_.reset();
    UtilTest::TearDown();
  }
  std::optional<orvex::testing::ConfigFolderOverride> config_;
};

TEST_F(TwoDPaddingTest, ListsAreCheckedAndOnlyValidOnesPass) {
  struct Case {
    const char* text;
    int32_t count;
    std::vector<std::string> messages;
    bool passes;
  };
  const Case cases[] = {
      {"1,1,1,5,10", 5, {}, true},
      {"1, 2", 2, {}, true},
      {"1,a,5", 3, {"The padding definitions are not valid for padding cell 2"}, false},
      {"1,-2", 2, {"The cell padding definitions are not valid for cell 2"}, false},
      {"   ", 0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    prompt_->clear();
    int32_t count = -1;
    std::vector<std::string> parts;
    EXPECT_EQ(decode_padding(c.text, count, parts), c.passes);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(parts.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(prompt_->texts(), c.messages);
  }
  // "Output Data" reaches it through the window's helpers; the press keeps the setting.
  int32_t count = 0;
  std::vector<std::string> parts;
  EXPECT_TRUE(OutputHelpers().decode_padding("2,4", count, parts));
  EXPECT_EQ(count, 2);
}

// ---- The mesh files ----------------------------------------------------------------------

class TwoDMeshFileTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    reset();
    OutputWindowState& s = output_window_state();
    s.cells_per_dipole = 4;
    s.depth_mesh_divisor = 2;
    s.depth_mesh_layers = 16;
    s.depth_mesh_multiplier = 1;
    s.lateral_padding = {"1", "1", "1", "5", "10"};
    s.lateral_padding_count = 5;
    s.depth_padding = {"1", "1", "1", "1", "1", "1", "1", "1",
                       "2", "2", "2", "2", "4", "4", "8", "16"};
    s.depth_padding_count = 16;
  }
  void TearDown() override {
    reset();
    UtilTest::TearDown();
  }
  static void reset() {
    reset_output_window_state();
    reset_press_options_test();
    reset_twod_export_state();
  }
  // Electrodes at the stations with the elevations.
  void electrodes(const std::vector<double>& stations, const std::vector<double>& z) {
    std::vector<twod_testing::LineElectrode> line;
    for (std::size_t i = 0; i < stations.size(); ++i) line.push_back({stations[i], z[i], 0, 0});
    twod_testing::collected_line(records_, geometry_, line);
  }
  std::string text(const std::string& name) const { return twod_testing::written_text(path(name)); }
  // The line's nodes and mesh, as a run's context holds them.
  TwoDLineGeometry geometry_;
  OutputSelectionState records_;
};

TEST_F(TwoDMeshFileTest, MeshFileHoldsBothAxesAndTheDrawingEveryLine) {
  electrodes(mesh_stations(0, 500, 25), std::vector<double>(21, 0));
  int32_t nx = 0, nz = 0;
  float core = 0;
  ASSERT_TRUE(output_UBC2D_mesh(geometry_, 25, test_options(), output_window_state(),
                                path("Line_100N"), nx, nz, core));
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(nx, 97);
  EXPECT_EQ(nz, 33);
  EXPECT_EQ(core, 50);
  const std::string mesh = text("Line_100N.msh");
  EXPECT_EQ(mesh.rfind("11\r\n    -450.000    -200.000   1\r\n", 0), 0u);
  EXPECT_NE(
      mesh.find(mesh_line("950.000", "   1") + "\r\n\r\n   17\r\n       0.000      50.000  16\r\n"),
      std::string::npos);
  EXPECT_EQ(mesh.substr(mesh.size() - 30), depth_line("200.000") + "\r\n");
  EXPECT_EQ(geometry_.mesh_x_count, 97);
  EXPECT_EQ(geometry_.mesh_z[2], -3.125f);

  const std::string dxf = text("Line_100Nmesh.dxf");
  EXPECT_EQ(
      dxf.rfind("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$EXTMIN\r\n 10\r\n-450.0\r\n 20\r\n"
                "-200.0\r\n  9\r\n$EXTMAX\r\n 10\r\n950.0\r\n 20\r\n0.0\r\n  0\r\nENDSEC\r\n",
                0),
      0u);
  EXPECT_NE(
      dxf.find("  0\r\nLINE\r\n  8\r\nUBCMesh\r\n  6\r\nCONTINUOUS\r\n 10\r\n-450.0\r\n 20\r\n"
               "0.0\r\n 11\r\n-450.0\r\n 21\r\n-200.0\r\n"),
      std::string::npos);
  EXPECT_EQ(dxf.substr(dxf.size() - 23), "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");

  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  const std::string info =
      kestrine::testing::run("ogrinfo -ro -al -so '" + path("Line_100Nmesh.dxf") + "' 2>&1");
  EXPECT_NE(info.find("Feature Count: 130"), std::string::npos) << info;
  EXPECT_NE(info.find("Extent: (-450.000000, -200.000000) - (950.000000, 0.000000)"),
            std::string::npos)
      << info;
  const std::string layers =
      kestrine::testing::run("ogrinfo -ro -al -q -sql \"SELECT DISTINCT Layer FROM entities\" '" +
                             path("Line_100Nmesh.dxf") + "' 2>&1");
  EXPECT_NE(layers.find("UBCMesh"), std::string::npos) << layers;
}

TEST_F(TwoDMeshFileTest, EmptyCellBoxTakesTheDefaultAndTooManyNodesAreReported) {
  electrodes(mesh_stations(0, 500, 25), std::vector<double>(21, 0));
  output_window_state().cells_per_dipole = -99999;
  int32_t nx = 0, nz = 0;
  float core = 0;
  ASSERT_TRUE(output_UBC2D_mesh(geometry_, 25, test_options(), output_window_state(),
                                path("Default"), nx, nz, core));
  EXPECT_EQ(nx, 97);

  // 40 km at 1 m with 4 cells a dipole: more nodes than an axis may hold.
  electrodes(mesh_stations(0, 40000, 1), std::vector<double>(40001, 0));
  EXPECT_FALSE(output_UBC2D_mesh(geometry_, 1, test_options(), output_window_state(), path("Long"),
                                 nx, nz, core));
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while writing the mesh file: ", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(path("Long.msh")));
}

TEST_F(TwoDMeshFileTest, TopographyIndexIsTheNodeNearestEachColumnsMeanGround) {
  test_options().use_elevations = 1;
  electrodes({0, 50, 100}, {100, 96, 92});
  TwoDLineGeometry& g = geometry_;
  g.mesh_x = {0, 0, 25, 50, 75, 100};
  g.mesh_z = {0, 0, -5, -10, -15, -20, -25};
  std::vector<int32_t> index;
  mktopo(records_, geometry_, 5, 6, index);
  // Mean ground 99, 97, 95 and 93 under a top of 100; nodes 100, 95, 90, ...
  EXPECT_EQ(index, (std::vector<int32_t>{0, 0, 1, 1, 1}));

  electrodes({0, 50, 100}, {100, 100, 100});
  mktopo(records_, geometry_, 5, 6, index);
  EXPECT_EQ(index, (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace orvex::output

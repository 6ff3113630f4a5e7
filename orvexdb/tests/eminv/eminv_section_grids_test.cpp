// The section grids of a line's layered models: geometry, the nearest-neighbour fill and
// its conversions, the work-file points, and whole grid passes through the numerical
// library.
#include "eminv_results_output_support.h"

#include "eminv/results/em_section_geometry.h"
#include "util/runtime/support_libraries.h"
#include "util/runtime/temp_files.h"
#include "qelmath_calls/qelmath_calls.h"
#include "util/util_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace orvex::eminv::testing {
namespace {

TEST(EmSectionGeometry, SpansTheGroundDepthAndStationRange) {
  SectionGeometry g;
  set_vertical_geometry(g, 5, 50, 100, 120);
  EXPECT_EQ(g.ztop, 120);
  EXPECT_EQ(g.zbot, 50);
  EXPECT_EQ(g.nz, 15);
  set_horizontal_geometry(g, 50, 1000, 1500);
  EXPECT_EQ(g.x0, 1000);
  EXPECT_EQ(g.nx, 11);
  EXPECT_EQ(g.x1, 1550);
  // On a row: that row; just above it: the next.
  EXPECT_EQ(section_row(g, 60), 3);
  EXPECT_EQ(section_row(g, 60.01f), 4);
  // Stations on multiples of the cell width keep columns of their own.
  set_horizontal_geometry(g, 25, 0, 100);
  std::vector<int32_t> columns;
  for (float x : {0.0f, 25.0f, 50.0f, 75.0f, 100.0f}) columns.push_back(section_column(g, x));
  EXPECT_EQ(columns, (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

// One layer of resistivity 100 over a basement of 200, ground at 100.
EmStationSummary two_layer_station(float top_resistivity = 100) {
  EmStationSummary s;
  s.layers = {{0, 20, top_resistivity}, {20, 0, 200}};
  return s;
}

SectionGeometry test_section(int32_t nx) {
  SectionGeometry g;
  set_vertical_geometry(g, 10, 50, 100, 100);
  set_horizontal_geometry(g, 10, 0, static_cast<float>(10 * (nx - 1)));
  return g;
}

// "1" for a column holding data in the top row, "0" for the dummy.
std::string filled_columns(const NearestNeighbourSection& nn, const SectionGeometry& g) {
  std::string s;
  for (int32_t c = 1; c <= g.nx; ++c) s += nn.cell(g.nz, c) > -1e30f ? '1' : '0';
  return s;
}

TEST(EmNearestNeighbourColumns, FillsGapsUpToFiveColumnsAndNearEdges) {
  struct Case {
    const char* name;
    std::vector<float> xs;
    int32_t nx;
    const char* filled;
  };
  const Case cases[] = {
      {"three columns apart share the gap", {0, 30}, 4, "1111"},
      {"more than five apart leave dummies", {0, 70}, 8, "10000001"},
      {"first station far from the left edge", {40}, 5, "00001"},
      {"first station two columns from the left edge", {20}, 3, "111"},
      {"last station far from the right edge", {0}, 4, "1000"},
      {"last station two columns from the right edge", {0}, 3, "111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SectionGeometry g = test_section(c.nx);
    NearestNeighbourSection nn(g, 50, 0);
    std::vector<EmStationSummary> summaries(c.xs.size(), two_layer_station());
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      GriddedStation s{c.xs[i], 100, 0, &summaries[i]};
      nn.add_station(s);
    }
    nn.finish();
    EXPECT_EQ(filled_columns(nn, g), c.filled);
  }
}

TEST(EmNearestNeighbourColumns, ConvertsToConductivityAndLogInTurn) {
  struct Case {
    float scale;
    float conductivity;
  };
  for (const Case c : {Case{1, 0.01f}, Case{1000, 10.0f}}) {
    const SectionGeometry g = test_section(1);
    NearestNeighbourSection nn(g, 50, 0);
    EmStationSummary station = two_layer_station();
    GriddedStation s{0, 100, 0, &station};
    nn.add_station(s);
    EXPECT_EQ(nn.cell(g.nz, 1), 100);
    EXPECT_EQ(nn.cell(1, 1), 200);
    nn.to_conductivity(c.scale);
    EXPECT_FLOAT_EQ(nn.cell(g.nz, 1), c.conductivity);
    nn.to_log_resistivity();
    // The same log-resistivity grid with and without mS.
    EXPECT_FLOAT_EQ(nn.cell(g.nz, 1), 2.0f);
    EXPECT_NEAR(nn.cell(1, 1), std::log10(200.0f), 1e-6);
  }
}

TEST(EmNearestNeighbourColumns, ALayerWithoutResistivityStaysDummyInEveryGrid) {
  const SectionGeometry g = test_section(1);
  NearestNeighbourSection nn(g, 50, 0);
  EmStationSummary station = two_layer_station(0);
  GriddedStation s{0, 100, 0, &station};
  nn.add_station(s);
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(nn.cell(g.nz, 1), em_grid_dummy) << pass;
    EXPECT_EQ(nn.cell(1, 1), pass == 0 ? 200.0f : pass == 1 ? 0.005f : nn.cell(1, 1));
    if (pass == 0) nn.to_conductivity(1);
    if (pass == 1) nn.to_log_resistivity();
  }
  // No work-file point either: of the ground, layer and basement points only the
  // basement's remains.
  std::ostringstream points;
  add_curvature_points(points, s, 50, 0);
  EXPECT_EQ(points.str().size(), 1u * 5 * 4);
}

TEST(EmCurvaturePoints, WriteFiveLittleEndianSinglesPerPoint) {
  EmStationSummary station = two_layer_station();
  GriddedStation s{1000, 100, 0, &station};
  std::ostringstream out;
  add_curvature_points(out, s, 50, 0);
  const std::string bytes = out.str();
  ASSERT_EQ(bytes.size(), 3u * 5 * 4);
  std::vector<float> v(15);
  std::memcpy(v.data(), bytes.data(), bytes.size());
  // The ground, the middle of the first layer and the basement half a layer lower.
  EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 5),
            (std::vector<float>{1000, 100, 100, 0.01f, 2}));
  EXPECT_EQ(v[6], 90);
  EXPECT_EQ(v[11], 70);
  EXPECT_EQ(v[12], 200);
  EXPECT_EQ(s.mask_bottom, 70);
}

class EmSectionGridsTest : public EmResultsOutputTest {
 protected:
  void SetUp() override {
    EmResultsOutputTest::SetUp();
    util::system_folders().program_folder =
        std::filesystem::path(QELMATH_SO_PATH).parent_path().string() + "/";
    // The minimum-curvature routine writes its log into the current folder.
    previous_folder_ = std::filesystem::current_path();
    std::filesystem::current_path(path(""));
    for (int i = 0; i < 3; ++i)
      store({.station = 1000.0 + 50 * i, .dtm = 100.0 + 10 * i, .east = 1000.0 + 50 * i});
    EMOutputDefinitions& d = state().output_definitions;
    d.ZCellSize = 10;
    d.XCellSize = 50;
    d.MaxDepth = 50;
    d.MakeGrids = d.NNGrids = d.MinCurvatureGrids = true;
    d.StationGrids = d.CoordinateGrids = true;
    d.ResistivityGrids = d.LogResistivityGrids = true;
    d.ConductivityGrids() = true;
  }
  void TearDown() override {
    std::filesystem::current_path(previous_folder_);
    util::free_qelmath();
    EmResultsOutputTest::TearDown();
  }
  std::filesystem::path previous_folder_;
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
};

TEST_F(EmSectionGridsTest, WritesStationGridsWithSpecificationsThenCoordinateGrids) {
  ASSERT_TRUE(output({1000, 1050, 1100})) << ::testing::PrintToString(prompt_->texts());
  for (const char* kind : {"res", "con", "logres"}) {
    SCOPED_TRACE(kind);
    for (const std::string axis : {"", "E"}) {
      EXPECT_TRUE(exists("L1_" + axis + kind + "_NN.grd"));
      EXPECT_TRUE(exists("L1_" + axis + kind + ".grd"));
    }
    EXPECT_TRUE(exists("L1_" + std::string(kind) + "_NN.sct"));
    EXPECT_TRUE(exists("L1_" + std::string(kind) + ".sct"));
    EXPECT_FALSE(exists("L1_E" + std::string(kind) + ".sct"));
  }
  EXPECT_TRUE(exists("L1_top_mask_stat.dat"));
  EXPECT_TRUE(exists("L1_top_mask_east.dat"));
  const auto sct = file_lines("L1_res.sct");
  ASSERT_GE(sct.size(), 8u);
  EXPECT_EQ(sct[2], "L1 resistivity");
  EXPECT_EQ(sct[3], path("L1_res.grd"));
  // Start station, end station one cell beyond the last column, origin, bearing east.
  EXPECT_EQ(sct[7].substr(0, 60), " 1000          1150          1000          5000          90 ");
  EXPECT_EQ(sct[8], path("L1_profile.dat"));
  // No work file is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(util::temp_folder())) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.starts_with("eml") && name.ends_with(".tmp")) << name;
  }
}

TEST_F(EmSectionGridsTest, SquareCellsUseTheSplineGridAtTheSmallerCell) {
  EMOutputDefinitions& d = state().output_definitions;
  d.NNGrids = d.CoordinateGrids = d.LogResistivityGrids = false;
  d.ConductivityGrids() = false;
  struct Case {
    bool square;
    float dx;
    int32_t columns;
  };
  // 1000..1100 at 50 gives 3 columns; at 10 across, 11.
  for (const Case c : {Case{false, 50, 3}, Case{true, 50, 11}, Case{true, 10, 11}}) {
    d.SquareCells = c.square;
    d.XCellSize = c.dx;
    ASSERT_TRUE(output({1000, 1050, 1100}));
    int32_t ihdr[17]{};
    float shdr[22]{};
    char text[256]{};
    int32_t status = 0;
    const std::string grid = path("L1_res.grd");
    ASSERT_TRUE(util::load_qelmath());
    kestrine::qelmath::qelmath_calls().GRDRDHS(grid.c_str(), static_cast<int32_t>(grid.size()),
                                               ihdr, shdr, text, 256, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ihdr[7], c.columns) << c.square << " " << c.dx;
  }
}

}  // namespace
}  // namespace orvex::eminv::testing

namespace orvex::eminv::testing {
namespace {

TEST_F(EmSectionGridsTest, AGridTheLibraryCannotMakeIsReportedAndTheOutputFails) {
  EMOutputDefinitions& d = state().output_definitions;
  d.NNGrids = d.CoordinateGrids = d.LogResistivityGrids = false;
  d.ConductivityGrids() = false;
  d.SquareCells = true;
  // Layers without resistivity give the spline grid no points at all.
  store({.station = 2000, .layers = {{0, 10, 0}, {10, 0, -1}}});
  EXPECT_FALSE(output({2000}));
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(
      prompt_->texts()[0].rfind("The grid " + path("L1_res.grd") + " could not be written", 0), 0u)
      << prompt_->texts()[0];
  EXPECT_FALSE(exists("L1_res.sct"));
}

}  // namespace
}  // namespace orvex::eminv::testing

namespace orvex::eminv::testing {
namespace {

TEST_F(EmSectionGridsTest, TheMaskRunsOverGriddedStationsOnly) {
  EMOutputDefinitions& d = state().output_definitions;
  d.CoordinateGrids = d.MinCurvatureGrids = false;
  // Not inverted, without a row, and above the error limit: none of them is gridded.
  store({.station = 1025, .misfit = 0.5f, .iterations = 0});
  store({.station = 1075, .misfit = 9.0f});
  d.MaxError = 1;
  ASSERT_TRUE(output({1000, 1025, 1040, 1050, 1075, 1100}));
  const auto mask = file_lines("L1_top_mask_stat.dat");
  ASSERT_EQ(mask.size(), 3u);
  EXPECT_EQ(mask[0], " 1000          100 ");
  EXPECT_EQ(mask[2], " 1100          120 ");
}

}  // namespace
}  // namespace orvex::eminv::testing

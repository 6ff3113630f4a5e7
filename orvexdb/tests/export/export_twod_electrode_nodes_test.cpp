// The electrodes of a collected line: its station and elevation nodes, the topography
// file, the station file and the line's section.
#include "../support/util_test_support.h"

#include "export/output_window_state.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/electrode_nodes.h"
#include "export/twod/section_geometry.h"
#include "export/twod/twod_export_state.h"
#include "twod_line_records_test_support.h"
#include "press_options_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace orvex::output {
namespace {

using twod_testing::LineElectrode;

class TwoDElectrodeNodesTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    reset();
    section_grid_hooks().set_line_section = [this](const LineSectionGeometry& s) { section = s; };
  }
  void TearDown() override {
    reset();
    UtilTest::TearDown();
  }
  static void reset() {
    reset_output_window_state();
    reset_press_options_test();
    reset_twod_export_state();
    reset_section_grid_hooks();
  }
  void line(const std::vector<LineElectrode>& electrodes) {
    twod_testing::collected_line(records_, geometry_, electrodes);
  }
  std::string text(const std::string& name) const { return twod_testing::written_text(path(name)); }
  // The line's nodes, as a run's context holds them.
  TwoDLineGeometry geometry_;
  OutputSelectionState records_;

  std::optional<LineSectionGeometry> section;
};

TEST_F(TwoDElectrodeNodesTest, StationsWithin001AreOneNode) {
  struct Case {
    double second;
    int32_t nodes;
    int32_t first_uses;
  };
  for (const Case& c : {Case{0.005, 1, 4}, Case{0.02, 2, 2}}) {
    line({{0, 0, 0, 0}, {c.second, 0, 0, 0}});
    const TwoDLineGeometry& g = geometry_;
    EXPECT_EQ(g.station_node_count, c.nodes) << c.second;
    EXPECT_EQ(g.station_node_uses.at(0), c.first_uses) << c.second;
  }
}

TEST_F(TwoDElectrodeNodesTest, ElevationNodesFollowTheOptionAndFlatGroundIsZero) {
  struct Case {
    const char* name;
    int32_t use_elevations;
    double z1, z2;
    std::vector<double> nodes;
  };
  const Case cases[] = {
      {"elevations used", 1, 101.5, 103.25, {101.5, 103.25}},
      {"elevations not used", 0, 101.5, 103.25, {0}},
      {"no electrode has one", 1, -1.0e32, -1.0e33, {0}},
      {"one unset", 1, -1.0e32, 99, {99}},
  };
  for (const Case& c : cases) {
    test_options().use_elevations = c.use_elevations;
    line({{0, c.z1, 0, 0}, {25, c.z2, 0, 0}});
    const TwoDLineGeometry& g = geometry_;
    EXPECT_EQ(std::vector<double>(g.elevation_nodes.begin(),
                                  g.elevation_nodes.begin() + g.elevation_node_count),
              c.nodes)
        << c.name;
  }
}

TEST_F(TwoDElectrodeNodesTest, TopographyFileOnlyForElevationsThatDiffer) {
  test_options().use_elevations = 1;
  line({{0, 101.5, 0, 0}, {25, 102, 0, 0}, {50, 103.25, 0, 0}});
  output_electrode_topo(records_, geometry_, test_options(), path("Line_100N_topo.dat"));
  EXPECT_EQ(text("Line_100N_topo.dat"), "3 103.25\r\n 0 101.50\r\n 25 102.00\r\n 50 103.25\r\n");

  line({{-0.5, 10, 0, 0}, {0.5, 12, 0, 0}});
  output_electrode_topo(records_, geometry_, test_options(), path("half_topo.dat"));
  EXPECT_EQ(text("half_topo.dat"), "2 12.00\r\n-.5 10.00\r\n .5 12.00\r\n");

  struct Case {
    const char* name;
    int32_t use_elevations;
    double z;
  };
  for (const Case& c :
       {Case{"not used", 0, 101}, Case{"all equal", 1, 100}, Case{"none set", 1, -1.0e32}}) {
    test_options().use_elevations = c.use_elevations;
    line({{0, 100, 0, 0}, {25, c.z, 0, 0}});
    output_electrode_topo(records_, geometry_, test_options(), path("none_topo.dat"));
    EXPECT_FALSE(std::filesystem::exists(path("none_topo.dat"))) << c.name;
  }
}

TEST_F(TwoDElectrodeNodesTest, StationFileAndTheLineSection) {
  test_options().use_elevations = 1;
  line({{0, 101.5, 1000, 2000}, {25, 102, 1000, 2025}, {50, 103.25, 1000, 2050}});
  output_electrode_station_file(records_, geometry_, 50, path(""), "Line_100N", "100N");
  EXPECT_EQ(text("Line_100N.stn"),
            "       Stn      GridE      GridN       Elev\r\n"
            "       0.0     1000.0     2000.0     101.50\r\n"
            "      25.0     1000.0     2025.0     102.00\r\n"
            "      50.0     1000.0     2050.0     103.25\r\n");
  ASSERT_TRUE(section);
  EXPECT_EQ(section->start_station, 0);
  EXPECT_EQ(section->end_station, 50);
  EXPECT_EQ(section->origin_x, 1000);
  EXPECT_EQ(section->origin_y, 2000);
  EXPECT_NEAR(section->azimuth, 0, 1e-4);
  EXPECT_FLOAT_EQ(section->reference_elevation, 103.25f);
  EXPECT_FLOAT_EQ(section->top, 103.25f);
  EXPECT_FLOAT_EQ(section->bottom, 101.5f - 50);
  EXPECT_EQ(section->station_file, "Line_100N.stn");
}

TEST_F(TwoDElectrodeNodesTest, AzimuthsOfTheLineOnTheMap) {
  struct Case {
    double x1, y1, x2, y2, azimuth;
  };
  const Case cases[] = {{1000, 2000, 1000, 3000, 0},
                        {1000, 2000, 2000, 2000, 90},
                        {1000, 2000, 1000, 1000, 180},
                        {2000, 2000, 1000, 2000, -90}};
  for (const Case& c : cases) {
    line({{0, 0, c.x1, c.y1}, {25, 0, c.x2, c.y2}});
    output_electrode_station_file(records_, geometry_, 0, path(""), "L", "L");
    ASSERT_TRUE(section);
    EXPECT_NEAR(section->azimuth, c.azimuth, 1e-3) << c.x2 << "," << c.y2;
  }
}

TEST_F(TwoDElectrodeNodesTest, EndsAtOnePlaceWriteNoStationFileButStillASection) {
  write_file("Same.stn", "old");
  test_options().use_elevations = 0;
  line({{0, 101.5, 1000, 2000}, {25, 102, 1000, 2000}});
  // No file: the older one is left for the run to retire once it has finished.
  EXPECT_FALSE(output_electrode_station_file(records_, geometry_, 50, path(""), "Same", "100N"));
  EXPECT_EQ(read_file("Same.stn"), "old");
  ASSERT_TRUE(section);
  EXPECT_EQ(section->azimuth, 90);
  EXPECT_EQ(section->station_file, "");
  // Without elevations the section's top is 0 and its bottom the core depth below it.
  EXPECT_EQ(section->top, 0);
  EXPECT_EQ(section->bottom, -50);
}

}  // namespace
}  // namespace orvex::output

// Oblique lines: the electrode positions a scan collects (with the sweeps of a VULCAN
// file) and the stations the import measures along the line the scan found.
#include "../support/reading_geometry_test_support.h"
#include "../support/util_test_support.h"

#include "import/import_options.h"
#include "import/completion/oblique_line_stations.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvex::import {
namespace {

using namespace testing;

class ObliqueLineStationsTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    import_state().oblique_scan.start();
  }
  static ObliqueLineScan& scan() { return import_state().oblique_scan; }

  static void set_map(ImportElectrode& e, double x, double y) {
    e.MapX = x;
    e.MapY = y;
    e.Z = 0;
  }
  // A VULCAN reading whose C1 lies `along` m from (0, 0) on the X axis, with the
  // receiver `separation` m beyond C2.
  static void vulcan_reading(double along, double separation) {
    set_map(c1(), along, 0);
    set_map(c2(), along + 10, 0);
    set_map(p1(), along + 10 + separation, 0);
    set_map(p2(), along + 20 + separation, 0);
    place_oblique_stations(import_dipole_places());
  }
};

TEST_F(ObliqueLineStationsTest, ScanAppendsEveryElectrodeWithAMapPosition) {
  import_options().import_oblique_scan_pending = -1;
  set_map(c1(), 1, 2);
  set_map(c2(), 3, 4);
  set_map(p1(), 5, 6);
  set_map(p2(), 7, 8);
  c1().X = 10;
  place_oblique_stations(import_dipole_places());
  EXPECT_EQ(scan().ElectrodeCount, 4);
  EXPECT_EQ(scan().Electrodes[1], (std::array<double, 5>{10, -99999, 0, 1, 2}));
  EXPECT_EQ(scan().Electrodes[4][3], 7);
  p2().MapY = -99999;
  place_oblique_stations(import_dipole_places());
  EXPECT_EQ(scan().ElectrodeCount, 7);
}

TEST_F(ObliqueLineStationsTest, ScanGrowsItsRowsWithoutLosingThem) {
  import_options().import_oblique_scan_pending = -1;
  scan().ElectrodeCount = 510;
  scan().Electrodes[510] = {1, 2, 3, 4, 5};
  set_map(c1(), 1, 2);
  place_oblique_stations(import_dipole_places());
  EXPECT_EQ(scan().Capacity, 544);
  EXPECT_EQ(scan().Electrodes.size(), 545u);
  EXPECT_EQ(scan().Electrodes[510], (std::array<double, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(scan().ElectrodeCount, 511);
}

TEST_F(ObliqueLineStationsTest, VulcanScanTalliesSweeps) {
  import_options().import_oblique_scan_pending = -1;
  import_state().column_header_flags.vulcan_file = true;
  vulcan_reading(0, 30);
  vulcan_reading(10, 30);
  vulcan_reading(20, 30);
  EXPECT_EQ(scan().SweepCount, 1);
  EXPECT_EQ(scan().StepCount, 2);
  EXPECT_EQ(scan().StationStep, 20);
  EXPECT_EQ(scan().SweepReadings[1], 3);
  EXPECT_EQ(scan().SweepSeparations[1], 90);
  vulcan_reading(5, 40);
  vulcan_reading(15, 40);  // a step in the second sweep adds no station step
  EXPECT_EQ(scan().SweepCount, 2);
  EXPECT_EQ(scan().StationStep, 20);
  EXPECT_EQ(scan().SweepReadings[2], 2);
  EXPECT_EQ(scan().SweepSeparations[2], 80);
  EXPECT_EQ(scan().EndX, 15);
  // C1, C2 and P1 of each reading, sorted and without repeats (P2 is not collected).
  EXPECT_EQ(scan().Electrodes[1][0], 0);
  EXPECT_EQ(scan().Electrodes[2][0], 5);
  for (int32_t row = 2; row <= scan().ElectrodeCount; ++row)
    EXPECT_LT(scan().Electrodes[row - 1][0], scan().Electrodes[row][0]);
}

TEST_F(ObliqueLineStationsTest, VulcanFileWithTooManySweepsIsAnError) {
  import_options().import_oblique_scan_pending = -1;
  import_state().column_header_flags.vulcan_file = true;
  for (int sweep = 0; sweep < ObliqueLineScan::kMaxSweeps; ++sweep) {
    vulcan_reading(100, 30);
    vulcan_reading(0, 30);
  }
  EXPECT_EQ(scan().SweepCount, ObliqueLineScan::kMaxSweeps);
  EXPECT_THROW(vulcan_reading(100, 30), std::runtime_error);
  EXPECT_EQ(scan().SweepCount, ObliqueLineScan::kMaxSweeps);
}

TEST_F(ObliqueLineStationsTest, VulcanImportPlacesTheReceiverAtTheSweepSeparation) {
  import_options().import_oblique_line = -1;
  import_state().column_header_flags.vulcan_file = true;
  import_state().survey_a_spacing = 10;
  scan().SweepCount = 1;
  scan().SweepSeparations[1] = 35;
  const struct {
    double c1, c2;
    double expected_c2, expected_p;
  } cases[] = {{100, 90, 90, 55}, {100, 110, 110, 145}};
  for (const auto& c : cases) {
    scan().LastDistance = 0;
    scan().SweepCount = 1;
    set_map(c1(), 0, 0);
    set_electrode_stations(c.c1, c.c2, 0, 0);
    place_oblique_stations(import_dipole_places());
    EXPECT_EQ(stations(), (std::array<double, 4>{c.c1, c.expected_c2, c.expected_p, c.expected_p}));
    EXPECT_EQ(p1().X, c.expected_p);
  }
}

// The transmitter rolls on along a sweep and goes back to the start for the next, whose
// receivers stand at the separation the scan measured for it.
TEST_F(ObliqueLineStationsTest, VulcanImportTakesEachSweepsOwnSeparation) {
  import_options().import_oblique_line = -1;
  import_state().column_header_flags.vulcan_file = true;
  import_state().survey_a_spacing = 10;
  scan().SweepCount = 1;
  scan().LastDistance = 0;
  scan().SweepSeparations[1] = 35;
  scan().SweepSeparations[2] = 45;
  const struct { double along, expected_p; } rows[] = {{0, 45}, {10, 55}, {0, 55}, {10, 65}};
  for (const auto& r : rows) {
    set_map(c1(), r.along, 0);
    set_electrode_stations(r.along, r.along + 10, 0, 0);
    place_oblique_stations(import_dipole_places());
    EXPECT_EQ(stations(),
              (std::array<double, 4>{r.along, r.along + 10, r.expected_p, r.expected_p}))
        << r.along;
  }
  EXPECT_EQ(scan().SweepCount, 2);
  EXPECT_EQ(scan().SweepSeparations[2], 45);
}

TEST_F(ObliqueLineStationsTest, ImportMeasuresStationsAlongTheLine) {
  import_options().import_oblique_line = -1;
  scan().StartX = 1000;
  scan().StartY = 2000;
  scan().DirectionX = 0.6;
  scan().DirectionY = 0.8;
  set_map(c1(), 1030, 2040);
  set_map(c2(), 1000, 2000);
  set_map(p1(), 1060, 2080);
  set_map(p2(), 970, 1960);
  place_oblique_stations(import_dipole_places());
  const std::array<double, 4> at = stations();
  const std::array<double, 4> expected = {50, 0, 100, -50};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(at[i], expected[i], 1e-9) << i;
}

}  // namespace
}  // namespace orvex::import

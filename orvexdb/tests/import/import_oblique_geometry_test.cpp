// The line geometry derived from the electrodes an oblique-line scan collected.
#include "import/completion/oblique_line_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvex::import {
namespace {

ObliqueLineScan scan_with(const std::vector<std::array<double, 5>>& rows) {
  ObliqueLineScan s;
  s.start();
  for (const auto& r : rows) s.Electrodes[static_cast<size_t>(++s.ElectrodeCount)] = r;
  return s;
}

ObliqueLineScan vulcan_scan() {
  ObliqueLineScan s = scan_with({{0, 0, 0, 0, 0}, {5, 5, 0, 0, 0}, {9, 2, 0, 0, 0}});
  s.StartX = 0;
  s.StartY = 0;
  s.EndX = 30;
  s.EndY = 40;
  return s;
}

void set_sweeps(ObliqueLineScan& s, const std::vector<std::pair<double, int32_t>>& sums) {
  s.SweepCount = static_cast<int32_t>(sums.size());
  for (size_t i = 0; i < sums.size(); ++i) {
    s.SweepSeparations[i + 1] = sums[i].first;
    s.SweepReadings[i + 1] = sums[i].second;
  }
}

TEST(ObliqueGeometryTest, VulcanStationStepAndDirection) {
  struct Case {
    double start_x, end_x;
    double step;
  };
  for (const Case c : {Case{0, 30, 10}, Case{30, 0, -10}}) {
    ObliqueLineScan s = vulcan_scan();
    s.StartX = c.start_x;
    s.EndX = c.end_x;
    s.StartY = 0;
    s.EndY = 40;
    s.StepCount = 2;
    s.StationStep = 20;
    set_sweeps(s, {{100, 2}});
    derive_oblique_geometry(s, true, true, 25);
    EXPECT_EQ(s.StationStep, c.step);
    EXPECT_DOUBLE_EQ(s.Length, 50);
    EXPECT_DOUBLE_EQ(s.DirectionX, (c.end_x - c.start_x) / 50);
    EXPECT_DOUBLE_EQ(s.DirectionY, 0.8);
  }
}

TEST(ObliqueGeometryTest, ExtentComesFromTheFirstAndLastRows) {
  ObliqueLineScan s = vulcan_scan();
  derive_oblique_geometry(s, false, false, 25);
  EXPECT_EQ(s.MinX, 0);
  EXPECT_EQ(s.MinY, 0);
  EXPECT_EQ(s.MaxX, 9);
  EXPECT_EQ(s.MaxY, 2);
  EXPECT_EQ(s.Length, 0);  // nothing else without oblique lines
}

TEST(ObliqueGeometryTest, SweepMeansAreReducedAndPutOnTheSeparationStep) {
  ObliqueLineScan s = vulcan_scan();
  s.StepCount = 1;
  s.StationStep = 25;
  // Means 50.01, 100.15 (to 100.2, half to even), 75, 150.05 (to 150.0).
  set_sweeps(s, {{100.02, 2}, {200.3, 2}, {150, 2}, {300.1, 2}});
  derive_oblique_geometry(s, true, true, 25);
  ASSERT_EQ(s.SweepCount, 3);
  EXPECT_DOUBLE_EQ(s.SweepSeparations[1], 50);
  EXPECT_DOUBLE_EQ(s.SweepSeparations[2], 100);
  EXPECT_DOUBLE_EQ(s.SweepSeparations[3], 150);
}

TEST(ObliqueGeometryTest, OneSweepLeftGivesNoSeparationStep) {
  for (double a : {25.0, 0.0}) {
    ObliqueLineScan s = vulcan_scan();
    s.StepCount = 1;
    s.StationStep = 25;
    set_sweeps(s, {{100, 2}, {80, 2}});
    derive_oblique_geometry(s, true, true, a);
    ASSERT_EQ(s.SweepCount, 1);
    EXPECT_DOUBLE_EQ(s.SweepSeparations[1], 50);
  }
  // Two sweeps closer than half an a-spacing give a zero step: the means are kept.
  ObliqueLineScan s = vulcan_scan();
  s.StepCount = 1;
  set_sweeps(s, {{100, 2}, {104, 2}});
  derive_oblique_geometry(s, true, true, 25);
  EXPECT_DOUBLE_EQ(s.SweepSeparations[1], 50);
  EXPECT_DOUBLE_EQ(s.SweepSeparations[2], 52);
  EXPECT_TRUE(std::isfinite(s.SweepSeparations[2]));
}

TEST(ObliqueGeometryTest, WithoutStepsTheSpacingIsUsed) {
  ObliqueLineScan s = vulcan_scan();
  s.StepCount = 0;
  s.SweepCount = 3;
  derive_oblique_geometry(s, true, true, 20);
  EXPECT_EQ(s.StationStep, 20);
  EXPECT_EQ(s.SweepSeparations[1], 20);
  EXPECT_EQ(s.SweepSeparations[3], 60);
}

TEST(ObliqueGeometryTest, CloseStartAndEndGiveUnitDirection) {
  ObliqueLineScan s = vulcan_scan();
  s.EndX = 0.5;
  s.EndY = 0.5;
  derive_oblique_geometry(s, true, true, 20);
  EXPECT_EQ(s.Length, 1);
  EXPECT_EQ(s.DirectionX, 1);
  EXPECT_EQ(s.DirectionY, 0);
}

TEST(ObliqueGeometryTest, OtherLinesRunAlongTheLongerExtent) {
  struct Case {
    std::vector<std::array<double, 5>> rows;
    double start_x, start_y, end_x, end_y;
    double min_x, max_x, min_y, max_y;
  };
  const Case cases[] = {
      // Y extent 150 against X extent 3: the axis is Y.
      {{{0, 0, 0, 10, 0}, {0, 0, 0, 12, 100}, {0, 0, 0, 11, -50}, {0, 0, 0, 13, -50}},
       11,
       -50,
       12,
       100,
       10,
       13,
       -50,
       100},
      // X extent larger: the axis is X.
      {{{0, 0, 0, 0, 0}, {0, 0, 0, 100, 5}, {0, 0, 0, -20, 3}}, -20, 3, 100, 5, -20, 100, 0, 5},
      // Equal extents take Y.
      {{{0, 0, 0, 0, 0}, {0, 0, 0, 10, 10}, {0, 0, 0, 5, 0}}, 0, 0, 10, 10, 0, 10, 0, 10},
  };
  for (const Case& c : cases) {
    ObliqueLineScan s = scan_with(c.rows);
    derive_oblique_geometry(s, true, false, 20);
    EXPECT_EQ(s.StartX, c.start_x);
    EXPECT_EQ(s.StartY, c.start_y);
    EXPECT_EQ(s.EndX, c.end_x);
    EXPECT_EQ(s.EndY, c.end_y);
    EXPECT_EQ(s.MinX, c.min_x);
    EXPECT_EQ(s.MaxX, c.max_x);
    EXPECT_EQ(s.MinY, c.min_y);
    EXPECT_EQ(s.MaxY, c.max_y);
    const double length = std::hypot(c.end_x - c.start_x, c.end_y - c.start_y);
    EXPECT_DOUBLE_EQ(s.Length, length);
  }
}

}  // namespace
}  // namespace orvex::import

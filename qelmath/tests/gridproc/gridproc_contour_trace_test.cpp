// Crossing placement, the exit rule and the gradient of contour tracing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "gridproc/contours/contour_trace.h"

namespace {

using namespace qel::gridproc;

TEST(ContourCrossing, PlacesTheLevelOnTheEdge) {
  struct Case {
    const char* what;
    float p0, p1, p2, p3, ztol;
    float t;
  };
  const std::vector<Case> cases = {
      {"symmetric cubic, first bisection", -1, -1, 1, 1, 1e-6f, 0.5f},
      {"first node on the level", 5, 1e-7f, 3, 4, 1e-6f, 0.0f},
      {"second node on the level", -5, -3, -1e-7f, 4, 1e-6f, 1.0f},
      {"no sign change", -1, 2, 3, 4, 1e-6f, 0.0f},
      {"no sign change, negative", 1, -2, -3, -4, 1e-6f, 0.0f},
      {"straight line", -1.5f, -0.5f, 0.5f, 1.5f, 1e-6f, 0.5f},
  };
  for (const auto& c : cases)
    EXPECT_EQ(edge_crossing_fraction(c.p0, c.p1, c.p2, c.p3, c.ztol), c.t) << c.what;
}

TEST(ContourCrossing, ResultLiesOnTheCubicsRootWithinTheLastBracket) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-10.0f, 10.0f);
  for (int k = 0; k < 2000; ++k) {
    const float p0 = u(rng), p3 = u(rng);
    float p1 = u(rng), p2 = u(rng);
    if (p1 * p2 >= 0) p2 = -p2;
    if (std::fabs(p1) < 1e-3f || std::fabs(p2) < 1e-3f) continue;
    const float t = edge_crossing_fraction(p0, p1, p2, p3, 1e-6f);
    ASSERT_GE(t, 0.0f);
    ASSERT_LE(t, 1.0f);
    // Five halvings leave a bracket of 1/32 holding a root of the cubic, and the secant
    // step stays inside it: the cubic changes sign within 1/32 of the result.
    const double m0 = (double{p2} - p0) / 2, b = (double{p2} - 2.0 * p1 + p0) / 2,
                 a = (double{p3} - 2.0 * p2 + p1) / 2 - b;
    auto P = [&](double x) { return ((x - 1) * a + b) * x * x + m0 * x + p1; };
    const double lo = std::max(0.0, t - 1.0 / 32), hi = std::min(1.0, t + 1.0 / 32);
    EXPECT_LE(P(lo) * P(hi), 0.0) << p0 << " " << p1 << " " << p2 << " " << p3 << " t " << t;
  }
}

TEST(ContourExit, EveryRowOfTheRule) {
  struct Case {
    ContourDirection entered;
    float tl, tr, bl, br;
    ContourDirection exit;
  };
  const auto S = HEADING_SOUTH, N = HEADING_NORTH, E = HEADING_EAST, W = HEADING_WEST;
  const std::vector<Case> cases = {
      {S, 1, -1, 1, -1, S}, {S, -1, 1, -1, -1, E}, {S, 1, -1, -1, -1, W}, {S, 2, -1, -1, 2, E},
      {N, 1, -1, 1, -1, N}, {N, 1, 1, 1, -1, E},   {N, -1, -1, 1, -1, W}, {N, 1, -2, -2, 1, E},
      {E, 1, 1, -1, -1, E}, {E, 1, -1, -1, -1, N}, {E, 1, 1, -1, 1, S},   {E, -1, 2, 2, -1, N},
      {W, 1, 1, 1, -1, S},  {W, 1, 1, -1, -1, W},  {W, 1, -1, 1, 1, N},   {W, 1, -2, -2, 1, S},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    const auto& c = cases[k];
    EXPECT_EQ(contour_exit(c.entered, c.tl, c.tr, c.bl, c.br), c.exit) << "row " << k + 1;
  }
}

TEST(ContourExit, SaddleEnteredThroughTheTopFollowsTheCentreValue) {
  struct Case {
    const char* what;
    float tl, tr, bl, br;
    ContourDirection exit;
  };
  const std::vector<Case> cases = {
      {"centre with top-left's sign", 2, -1, -1, 2, HEADING_EAST},
      {"centre against top-left", 1, -2, -2, 1, HEADING_WEST},
      {"centre exactly 0", 1, -1, -1, 1, HEADING_EAST},
      {"negative top-left, centre with it", -2, 1, 1, -2, HEADING_EAST},
      {"negative top-left, centre against it", -1, 2, 2, -1, HEADING_WEST},
  };
  for (const auto& c : cases)
    EXPECT_EQ(contour_exit(HEADING_SOUTH, c.tl, c.tr, c.bl, c.br), c.exit) << c.what;
}

TEST(ContourGradient, SlopeAcrossTheSegmentPerRootMeanSquareCell) {
  // Plane rising one unit per column: across a north-south segment the slope is 1 per
  // cell, whatever the segment's length or place in the cell.
  const double dx = 3.0, dy = 4.0;
  const float expected = static_cast<float>(std::sqrt(2.0 / (dx * dx + dy * dy)));
  EXPECT_EQ(segment_gradient(-0.5f, 0.5f, -0.5f, 0.5f, 4, 2, 4.5, 2.0, 4.5, 3.0, dx, dy), expected);
  EXPECT_EQ(segment_gradient(-0.5f, 0.5f, -0.5f, 0.5f, 4, 2, 4.5, 2.2, 4.5, 2.6, dx, dy), expected);
  // Along the slope (east-west segment) nothing crosses.
  EXPECT_EQ(segment_gradient(-0.5f, 0.5f, -0.5f, 0.5f, 4, 2, 4.0, 2.5, 5.0, 2.5, dx, dy), 0.0f);
  // A diagonal segment sees the slope's component across it.
  EXPECT_NEAR(segment_gradient(-0.5f, 0.5f, -0.5f, 0.5f, 4, 2, 4.0, 2.0, 5.0, 3.0, dx, dy),
              expected / std::sqrt(2.0), 1e-6);
}

}  // namespace

// Stages of the spline gridding: levels, node values to coefficients, the evaluation
// with subdivided cells, and the coverage mask.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "numerics/spline_grid/spline_grid.h"

namespace {

using qel::spline::at;

TEST(GriddingSplineStages, LevelsFollowTheFrameSize) {
  struct Case {
    int32_t n, m;
    std::vector<int32_t> spacings;
  };
  const Case cases[] = {
      {17, 17, {1}}, {17, 400, {1}},      {18, 18, {2, 1}},
      {18, 17, {1}}, {40, 40, {4, 2, 1}}, {2, 2, {1}},
  };
  for (const Case& k : cases) EXPECT_EQ(qel::spline::level_spacings(k.n, k.m), k.spacings) << k.n;
  EXPECT_EQ(qel::spline::level_nodes(18, 2), 10);
  EXPECT_EQ(qel::spline::level_nodes(17, 2), 9);
  EXPECT_EQ(qel::spline::level_nodes(40, 4), 11);
}

// Node values to coefficients: the surface then passes through every node value, and a
// plane's coefficients are its values.
TEST(GriddingSplineStages, CoefficientsReproduceTheNodes) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> value(-5, 5);
  struct Case {
    int32_t n, m;
    bool plane;
  };
  for (const Case& k : {Case{9, 7, false}, Case{2, 5, false}, Case{6, 6, true}}) {
    std::vector<float> c(static_cast<size_t>(k.n + 2) * (k.m + 2), 0.0f), nodes(c.size());
    for (int32_t l = 1; l <= k.m; ++l)
      for (int32_t i = 1; i <= k.n; ++i)
        c[at(k.n, i, l)] = nodes[at(k.n, i, l)] = k.plane ? 3.0f + 0.5f * i - 2.0f * l : value(rng);
    qel::spline::nodes_to_coefficients(c.data(), k.n, k.m);
    for (int32_t l = 1; l <= k.m; ++l)
      for (int32_t i = 1; i <= k.n; ++i) {
        EXPECT_NEAR(qel::spline::surface_at(c.data(), k.n, i - 1, l - 1), nodes[at(k.n, i, l)],
                    1e-4)
            << k.n << "x" << k.m << " node " << i << "," << l;
        if (k.plane) {
          EXPECT_NEAR(c[at(k.n, i, l)], nodes[at(k.n, i, l)], 1e-5);
        }
      }
    if (k.plane) {
      EXPECT_NEAR(c[at(k.n, 0, 0)], 3.0f, 1e-5);  // the ring continues the plane
    }
  }
}

TEST(GriddingSplineStages, SubdividedCellsAndBlankedNodes) {
  // Coefficients of the plane 2u + 3v on a 4 x 3 frame; node (2, 1) not covered.
  const int32_t n = 4, m = 3;
  std::vector<float> c(static_cast<size_t>(n + 2) * (m + 2));
  for (int32_t l = 0; l <= m + 1; ++l)
    for (int32_t k = 0; k <= n + 1; ++k) c[at(n, k, l)] = 2.0f * (k - 1) + 3.0f * (l - 1);
  std::vector<int16_t> mask(c.size(), 1);
  mask[at(n, 2, 1)] = 0;
  const qel::spline::Subdivision sub{2, 2};
  const int32_t w = qel::spline::output_nodes(n, 2), h = qel::spline::output_nodes(m, 2);
  ASSERT_EQ(w, 7);
  ASSERT_EQ(h, 5);
  std::vector<float> out(static_cast<size_t>(w) * h, 123.0f);
  qel::spline::evaluate_surface(c.data(), mask.data(), n, m, sub, out);
  for (int32_t r = 0; r < h; ++r)
    for (int32_t q = 0; q < w; ++q) {
      const float v = out[static_cast<size_t>(r) * w + q];
      // Node (2, 1)'s cell: output columns 2, 3 of rows 0, 1.
      if ((q == 2 || q == 3) && r <= 1)
        EXPECT_EQ(v, -1.0e32f) << q << "," << r;
      else
        EXPECT_NEAR(v, 2.0f * q / 2 + 3.0f * r / 2, 1e-5) << q << "," << r;
    }
}

// The coverage mask from data nodes given as points on whole cells.
std::vector<int16_t> coverage(const std::vector<std::pair<int, int>>& nodes, int32_t n, int32_t m,
                              int32_t bx, int32_t by) {
  qel::spline::PointFile points;
  EXPECT_TRUE(points.open());
  for (auto [i, j] : nodes) EXPECT_TRUE(points.add({float(i - 1), float(j - 1), 1.0f}));
  EXPECT_TRUE(points.finish());
  std::vector<int16_t> mask(static_cast<size_t>(n + 2) * (m + 2), 7);
  EXPECT_EQ(qel::spline::build_coverage_mask(points, mask.data(), n, m, bx, by, false), 0);
  return mask;
}

int covered(const std::vector<int16_t>& mask) {
  int k = 0;
  for (int16_t v : mask) k += v == 1;
  return k;
}

TEST(GriddingSplineStages, CoverageMask) {
  const int32_t n = 20, m = 20;
  {
    SCOPED_TRACE("blanking off");
    const auto mask = coverage({{5, 5}}, n, m, 0, 3);
    EXPECT_EQ(covered(mask), 22 * 22);
  }
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> nodes;
    int32_t b;
    int expected;  // covered positions, -1: only check the probe
    std::pair<int, int> probe;
    bool probe_covered;
  };
  const Case cases[] = {
      {"lone node", {{10, 10}}, 2, 0, {10, 10}, false},
      {"one-node-wide row", {{5, 10}, {6, 10}, {7, 10}, {8, 10}}, 2, 0, {6, 10}, false},
      {"one-node-wide column", {{10, 4}, {10, 5}, {10, 6}}, 2, -1, {10, 5}, false},
      {"2 x 2 block", {{10, 10}, {11, 10}, {10, 11}, {11, 11}}, 2, -1, {11, 11}, true},
      {"rows b apart joined", {{5, 5}, {6, 5}, {5, 8}, {6, 8}}, 3, -1, {5, 6}, true},
      {"rows b + 1 apart not joined", {{5, 5}, {6, 5}, {5, 9}, {6, 9}}, 3, -1, {5, 7}, false},
  };
  for (const Case& k : cases) {
    const auto mask = coverage(k.nodes, n, m, k.b, k.b);
    if (k.expected >= 0) {
      EXPECT_EQ(covered(mask), k.expected) << k.what;
    }
    EXPECT_EQ(mask[at(n, k.probe.first, k.probe.second)] == 1, k.probe_covered) << k.what;
  }
  {
    SCOPED_TRACE("widened by a quarter of the distance");
    const auto mask = coverage({{10, 10}, {11, 10}, {10, 11}, {11, 11}}, n, m, 8, 8);
    EXPECT_EQ(mask[at(n, 13, 13)], 1);
    EXPECT_EQ(mask[at(n, 8, 11)], 1);
    EXPECT_EQ(mask[at(n, 16, 16)], 0);
    EXPECT_EQ(mask[at(n, 10, 3)], 0);
  }
}

TEST(GriddingSplineStages, MaskOfManyRows) {
  // Well over a thousand rows with blanking on: the tables follow the frame.
  const int32_t n = 4, m = 1500;
  std::vector<std::pair<int, int>> nodes;
  for (int j = 1; j <= m; ++j) nodes.push_back({2, j}), nodes.push_back({3, j});
  const auto mask = coverage(nodes, n, m, 1, 1);
  EXPECT_EQ(mask[at(n, 2, 1400)], 1);
  EXPECT_EQ(mask[at(n, 3, 1500)], 1);
}

}  // namespace

// Local quadratic values of a grid in memory (GEOVAL) and the planar blend they use.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gridops/local_quadratic.h"
#include "../support/pointvalues_test_util.h"
#include "qelmath/qel_gridops.h"
#include "render/point_values/local_quadratic_points.h"

namespace {

using namespace pointvalues_test;

std::vector<float> geoval(const TestGrid& g, std::vector<double> x, std::vector<double> y,
                          bool log = false, int32_t* istat_out = nullptr, int32_t sense = 1) {
  std::vector<float> v(x.size(), 7.0f);
  int32_t npts = static_cast<int32_t>(x.size()) * (log ? -1 : 1), istat = 99;
  const auto ih = g.ihdr(sense);
  const auto dh = g.dhdr();
  GEOVAL(g.south_first.data(), ih.data(), dh.data(), &npts, x.data(), y.data(), v.data(), &istat);
  if (istat_out)
    *istat_out = istat;
  else
    EXPECT_EQ(istat, 0);
  return v;
}

TEST(PointValuesLocalQuadratic, BiquadraticSurfaceIsReproducedWhereAllNineNodesAreValid) {
  auto f = [](double x, double y) {
    return 2.0 + x - 0.5 * y + 0.3 * x * x - 0.2 * x * y * y + 0.1 * y * y;
  };
  const TestGrid g(5, 4, 0, 0, 1, 1, [&](int32_t c, int32_t r) { return float(f(c, r)); });
  // Interior cells, the east half cell (extrapolated from the last three columns) and
  // the edge cells.
  std::vector<double> x{0.3, 1.7, 2.25, 3.9, 4.0, 4.3, 4.5, 0.0, -0.5},
      y{0.4, 1.1, 2.75, 2.2, 1.5, 1.2, 3.5, 1.5, 2.2};
  const auto v = geoval(g, x, y);
  for (size_t i = 0; i < x.size(); ++i) {
    // Within one block the rule is the biquadratic through its nine nodes; f is
    // quadratic in x and in y, so every block reproduces it.
    EXPECT_NEAR(v[i], f(x[i], y[i]), 2e-5 * std::max(1.0, std::abs(f(x[i], y[i])))) << i;
  }
  // The storage-sense slot is not consulted.
  int32_t istat = 0;
  EXPECT_EQ(geoval(g, x, y, false, &istat, -2), v);
}

TEST(PointValuesLocalQuadratic, NodesAndDummyCells) {
  TestGrid g(5, 5, 0, 0, 1, 1, [](int32_t c, int32_t r) { return float(c * c + r); });
  g.at(2, 2) = DUMMY;
  const auto v = geoval(g, {3.0, 3.0004, 2.0, 2.6, 1.5}, {1.0, 0.9995, 2.0, 2.5, 1.5});
  EXPECT_EQ(v[0], 10.0f);
  EXPECT_EQ(v[1], 10.0f);   // within 0.001 of the node
  EXPECT_EQ(v[2], DUMMY);   // on a dummy node
  EXPECT_EQ(v[3], DUMMY);   // in a cell whose south-west node is a dummy
  EXPECT_GT(v[4], -1e30f);  // the dummy is only the north-east node of this cell
}

TEST(PointValuesLocalQuadratic, OneInteriorDummyFallsBackToTheCellsBilinear) {
  TestGrid g(6, 6, 0, 0, 1, 1,
             [](int32_t c, int32_t r) { return float(c * c - 2 * r * r + c * r); });
  g.at(1, 1) = DUMMY;  // south-west of the block centred on (2, 2)
  const double x = 2.3, y = 2.6, t = 0.3, u = 0.6;
  const double C = g.at(2, 2), E = g.at(3, 2), N = g.at(2, 3), NE = g.at(3, 3);
  const double bilinear = (1 - u) * ((1 - t) * C + t * E) + u * ((1 - t) * N + t * NE);
  EXPECT_FLOAT_EQ(geoval(g, {x}, {y})[0], static_cast<float>(bilinear));
}

TEST(PointValuesLocalQuadratic, FirstColumnWithNorthWestDummy) {
  // Block centred on column 1 (0-based), so the offset there is t - 1 < 0.
  TestGrid g(5, 5, 0, 0, 1, 1,
             [](int32_t c, int32_t r) { return float(c * c * 3 + r * r - c * r); });
  g.at(0, 3) = DUMMY;  // NW of the block centred on (1, 2)
  auto node = [&](int c, int r) { return double(g.at(c, r)); };
  struct Case {
    double t, u;
    bool plane;  // rule 7l when (u - (t - 1)) < 1, else rule 8d
  };
  for (const Case& k : std::vector<Case>{{0.6, 0.3, true}, {0.3, 0.6, false}, {0.7, 0.69, true}}) {
    const double a = k.t - 1, b = k.u;
    const double W = node(0, 2), C = node(1, 2), N = node(1, 3), E = node(2, 2), NE = node(2, 3);
    const double expected = k.plane ? C + (C - W) * a + (N - C) * b
                                    : (1 - b) * ((1 - a) * C + a * E) + b * ((1 - a) * N + a * NE);
    EXPECT_NEAR(geoval(g, {k.t}, {2 + k.u})[0], expected, 2e-5 * std::abs(expected))
        << k.t << " " << k.u;
  }
}

TEST(PointValuesLocalQuadratic, LogMode) {
  const TestGrid g(3, 3, 0, 0, 1, 1,
                   [](int32_t c, int32_t) { return float(std::pow(10.0, c + 1)); });
  const auto v = geoval(g, {0.5, 1.0, 1.5}, {1.0, 1.0, 0.5}, true);
  EXPECT_NEAR(v[0], 31.6227766f, 1e-4);
  EXPECT_NEAR(v[1], 100.0f, 1e-4);
  EXPECT_NEAR(v[2], 316.227766f, 1e-3);
  // A zero node takes part as 1.0E-8 and is no value by itself.
  const TestGrid zero(3, 3, 0, 0, 1, 1, [](int32_t, int32_t) { return 0.0f; });
  const auto z = geoval(zero, {0.5, 1.0}, {0.5, 1.0}, true);
  EXPECT_NEAR(z[0], 1.0E-8f, 1e-12);
  EXPECT_EQ(z[1], DUMMY);
}

TEST(PointValuesLocalQuadratic, StatusAndCounts) {
  const TestGrid g(3, 3, 0, 0, 1, 1, [](int32_t c, int32_t r) { return float(c + r); });
  int32_t istat = 99;
  // No points: status 0 and nothing written.
  std::vector<float> v{7.0f};
  int32_t npts = 0;
  const auto ih = g.ihdr();
  const auto dh = g.dhdr();
  double x = 1, y = 1;
  GEOVAL(g.south_first.data(), ih.data(), dh.data(), &npts, &x, &y, v.data(), &istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(v[0], 7.0f);
  // No columns: -1.
  TestGrid none = g;
  none.nc = 0;
  const auto r = geoval(none, {1}, {1}, false, &istat);
  EXPECT_EQ(istat, -1);
  EXPECT_EQ(r[0], 7.0f);
  // Beyond the half-cell margin: no value.
  EXPECT_EQ(geoval(g, {-0.51, 2.5}, {1, 2.5}), (std::vector<float>{DUMMY, 5.0f}));
}

TEST(PointValuesLocalQuadratic, SinglePrecisionGeometryIsWidened) {
  const TestGrid g(6, 5, 0.25, 1.5, 0.5, 0.75,
                   [](int32_t c, int32_t r) { return float(std::sin(c) + r * r); });
  std::vector<double> x{0.3, 1.11, 2.6, 2.9}, y{1.6, 2.2, 3.9, 4.5};
  const qel::Dhdr d = g.dhdr();
  qel::Shdr s;
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(d[i]);
  std::vector<float> v(4);
  int32_t n = 4, istat = 99;
  const auto ih = g.ihdr();
  GEOVALS(g.south_first.data(), ih.data(), s.data(), &n, x.data(), y.data(), v.data(), &istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(v, geoval(g, x, y));
}

TEST(PointValuesLocalQuadratic, GridsOfFewerThanThreeColumnsOrRows) {
  // Nodes beyond the grid count as dummies: the cascade falls back to what is there.
  const TestGrid two(2, 4, 0, 0, 1, 1, [](int32_t c, int32_t r) { return float(3 + 2 * c - r); });
  std::vector<double> x{0.25, 0.75, 1.4, -0.3}, y{0.5, 2.2, 3.3, 1.9};
  const auto v = geoval(two, x, y);
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(v[i], 3 + 2 * x[i] - y[i], 1e-5) << i;
  const TestGrid one(1, 1, 5, 5, 1, 1, [](int32_t, int32_t) { return 2.5f; });
  EXPECT_EQ(geoval(one, {5.0, 5.3}, {5.0, 5.0}), (std::vector<float>{2.5f, DUMMY}));
}

TEST(PointValuesLocalQuadratic, PlanarBlendIsThePlaneThroughItsNodes) {
  namespace lq = qel::local_quadratic;
  std::array<float, 9> raw;
  for (int i = 0; i < 9; ++i) raw[i] = float(1.25 + 0.7 * lq::CELL_DX[i] - 2.3 * lq::CELL_DY[i]);
  const lq::Block b = lq::make_block(raw, false);
  const lq::Cell tri[][3] = {{lq::C, lq::E, lq::N},  {lq::E, lq::N, lq::NE}, {lq::C, lq::N, lq::NE},
                             {lq::SE, lq::C, lq::E}, {lq::S, lq::SE, lq::E}, {lq::C, lq::NW, lq::N},
                             {lq::SW, lq::S, lq::W}, {lq::SW, lq::S, lq::C}};
  for (const auto& n : tri)
    for (double t : {-1.3, -0.5, 0.0, 0.4, 1.2})
      for (double u : {-1.0, -0.25, 0.0, 0.6, 1.0})
        EXPECT_NEAR(qel::quad_points::planar_blend(b, n[0], n[1], n[2], t, u),
                    1.25 + 0.7 * t - 2.3 * u, 1e-5)
            << n[0] << n[1] << n[2] << " " << t << " " << u;
}

}  // namespace

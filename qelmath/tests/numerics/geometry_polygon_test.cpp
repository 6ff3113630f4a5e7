// Polygon edge table and the inside, boundary, distance and segment tests.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/polygons.h"
#include "qelmath/qel_geometry.h"

namespace {

constexpr float kTol = 0.001f;

struct Table {
  int32_t npol;
  std::vector<double> t;
};

Table build8(std::vector<double> x, std::vector<double> y, int32_t sign = 1) {
  Table tb{sign * static_cast<int32_t>(x.size()), std::vector<double>(5 * (x.size() + 1), 7.0)};
  CNVPOL8(&tb.npol, tb.t.data(), x.data(), y.data(), &kTol);
  return tb;
}
Table square(int32_t sign = 1) { return build8({0, 1, 1, 0}, {0, 0, 1, 1}, sign); }
Table square_cw() { return build8({0, 0, 1, 1}, {0, 1, 1, 0}); }

int32_t inpoly8(const Table& tb, double x, double y) {
  return INPOLY8(&x, &y, &tb.npol, tb.t.data(), &kTol);
}

TEST(GeometryPolygon, EdgeTableOfTheUnitSquare) {
  const Table tb = square();
  ASSERT_EQ(tb.npol, 4);
  const double want[25] = {0, 1, -0.0, 0, 1, 1, 0, -1, 0, 1, 0, 1,  -1,
                           0, 1, -1,   0, 0, 0, 1, 0,  1, 0, 1, 7.0};
  for (int i = 0; i < 25; ++i) EXPECT_EQ(tb.t[i], want[i]) << i;
  EXPECT_TRUE(std::signbit(tb.t[2]));  // the first record's constant is -0

  // Repeated and closing vertices are skipped; the single family gives the same table.
  const Table closed = build8({0, 1, 1, 1, 0, 0}, {0, 0, 0, 1, 1, 0});
  ASSERT_EQ(closed.npol, 4);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(closed.t[i], tb.t[i]) << i;
  const float xs[4] = {0, 1, 1, 0}, ys[4] = {0, 0, 1, 1};
  Table single{4, std::vector<double>(25, 7.0)};
  CNVPOL(&single.npol, single.t.data(), xs, ys, &kTol);
  EXPECT_EQ(single.npol, 4);
  EXPECT_EQ(single.t, tb.t);
  const double xd[4] = {0, 1, 1, 0}, yd[4] = {0, 0, 1, 1}, told = 0.001;
  Table dbl{-4, std::vector<double>(25, 7.0)};
  CNVPOLD(&dbl.npol, dbl.t.data(), xd, yd, &told);
  EXPECT_EQ(dbl.npol, -4);

  EXPECT_EQ(build8({0, 1, 0}, {0, 0, 0}).npol, 0);  // out and back: 2 edges
  EXPECT_EQ(square(-1).npol, -4);
  Table empty{0, std::vector<double>(5, 7.0)};
  CNVPOL8(&empty.npol, empty.t.data(), xd, yd, &kTol);
  EXPECT_EQ(empty.npol, 0);
}

TEST(GeometryPolygon, InsideTest) {
  const Table ccw = square(), cw = square_cw(), inverted = square(-1);
  const struct {
    double x, y;
    int32_t ccw, cw;
  } cases[] = {
      {0.5, 0.5, -1, -1}, {1.5, 0.5, 0, 0},      {2, 2, 0, 0},           {1, 0.5, -1, -1},
      {0, 0, -1, -1},     {1.0005, 0.5, -1, -1}, {-0.0005, 0.5, -1, -1}, {0.5, 1.0005, -1, -1},
      {1.002, 0.5, 0, 0}, {0.5, -0.002, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(inpoly8(ccw, c.x, c.y), c.ccw) << c.x << "," << c.y;
    EXPECT_EQ(inpoly8(cw, c.x, c.y), c.cw) << c.x << "," << c.y << " clockwise";
    EXPECT_EQ(inpoly8(inverted, c.x, c.y), c.ccw == 0 ? -1 : 0) << c.x << "," << c.y << " inverted";
    const float fx = static_cast<float>(c.x), fy = static_cast<float>(c.y);
    EXPECT_EQ(INPOLY(&fx, &fy, &ccw.npol, ccw.t.data(), &kTol), c.ccw);
  }
  const Table failed = build8({0, 1, 0}, {0, 0, 0});
  EXPECT_EQ(inpoly8(failed, 0.2, 0.0), 0);

  // A concave ring and a ring that winds twice (non-zero winding).
  const Table ell = build8({0, 2, 2, 1, 1, 0}, {0, 0, 1, 1, 2, 2});
  EXPECT_EQ(inpoly8(ell, 0.5, 1.5), -1);
  EXPECT_EQ(inpoly8(ell, 1.5, 1.5), 0);
}

TEST(GeometryPolygon, BoundaryAndDistance) {
  const Table tb = square();
  const struct {
    double x, y;
    int32_t on;
    double dist;
  } cases[] = {
      {1, 0.5, -1, 0},           {0.5, 0.5, 0, 0.5}, {1.0005, 0.5, 0, 0.0005}, {2, 0.5, 0, 1},
      {2, 2, 0, std::sqrt(2.0)}, {-3, -4, 0, 5},     {0.5, 0, -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ONPOLY8(&c.x, &c.y, &tb.npol, tb.t.data(), &kTol), c.on) << c.x << "," << c.y;
    EXPECT_NEAR(DSTPOLY8(&tb.npol, tb.t.data(), &c.x, &c.y), c.dist, 1e-12) << c.x << "," << c.y;
    const float fx = static_cast<float>(c.x), fy = static_cast<float>(c.y);
    EXPECT_NEAR(DSTPOLY(&tb.npol, tb.t.data(), &fx, &fy), c.dist, 1e-6);
    EXPECT_EQ(ONPOLY(&fx, &fy, &tb.npol, tb.t.data(), &kTol), c.on);
  }
  // Sloping edges: distance to a triangle's hypotenuse and past its ends.
  const Table tri = build8({0, 4, 0}, {0, 0, 3});
  const double px = 4, py = 3, qx = 6, qy = -1;
  EXPECT_NEAR(DSTPOLY8(&tri.npol, tri.t.data(), &px, &py), 12.0 / 5.0, 1e-12);
  EXPECT_NEAR(DSTPOLY8(&tri.npol, tri.t.data(), &qx, &qy), std::sqrt(5.0), 1e-12);
  const int32_t zero = 0;
  EXPECT_EQ(DSTPOLY8(&zero, tri.t.data(), &px, &py), qel::kNoPolygonDistance);
}

struct Clip {
  int32_t nout;
  std::vector<double> x, y;
};

Clip pollin8(const Table& tb, double x1, double y1, double x2, double y2) {
  Clip c{-5, std::vector<double>(6, 99), std::vector<double>(6, 99)};
  POLLIN8(&tb.npol, tb.t.data(), &kTol, &x1, &y1, &x2, &y2, &c.nout, c.x.data(), c.y.data());
  return c;
}

TEST(GeometryPolygon, SegmentClipping) {
  const Table tb = square();
  const struct {
    double x1, y1, x2, y2;
    std::vector<double> xs, ys;
  } cases[] = {
      {-1, 0.5, 2, 0.5, {0, 1}, {0.5, 0.5}},
      {0.5, 0.5, 2, 0.5, {0.5, 1}, {0.5, 0.5}},
      {-1, -1, 2, 2, {0, 1}, {0, 1}},  // through two vertices
      {0.2, 0.2, 0.8, 0.6, {0.2, 0.8}, {0.2, 0.6}},
      {-1, 0.5, 0.5, 2, {}, {}},  // passes the box, misses the square
  };
  for (const auto& c : cases) {
    const Clip r = pollin8(tb, c.x1, c.y1, c.x2, c.y2);
    ASSERT_EQ(r.nout, static_cast<int32_t>(c.xs.size())) << c.x1 << "," << c.y1;
    for (size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_NEAR(r.x[i], c.xs[i], 1e-12);
      EXPECT_NEAR(r.y[i], c.ys[i], 1e-12);
    }
  }
  // Early returns leave the outputs alone.
  EXPECT_EQ(pollin8(tb, -1, -1, -0.5, -0.5).nout, -5);
  EXPECT_EQ(pollin8(tb, 0.5, 0.5, 0.5002, 0.5).nout, -5);

  // The inverted polygon gives the outside parts.
  const Table inv = square(-1);
  const Clip out = pollin8(inv, -1, 0.5, 2, 0.5);
  ASSERT_EQ(out.nout, 4);
  EXPECT_NEAR(out.x[0], -1, 1e-12);
  EXPECT_NEAR(out.x[3], 2, 1e-12);

  // The single family: its diagonal line formed in single precision still meets both vertices.
  const float x1 = -1, y1 = -1, x2 = 2, y2 = 2;
  int32_t nout = -5;
  float xo[6], yo[6];
  POLLIN(&tb.npol, tb.t.data(), &kTol, &x1, &y1, &x2, &y2, &nout, xo, yo);
  ASSERT_EQ(nout, 2);
  EXPECT_NEAR(xo[0], 0, 1e-6);
  EXPECT_NEAR(yo[1], 1, 1e-6);
}

TEST(GeometryPolygon, LogicalTest) {
  for (const auto& [v, want] :
       std::vector<std::pair<int32_t, int32_t>>{{0, -1}, {5, -1}, {-1, 0}, {INT32_MIN, 0}})
    EXPECT_EQ(LOGTST(&v), want) << v;
}

}  // namespace

// Deformed plan meshes: the edge-line table and its tolerance, the inside test of one
// cell and the cell search, checked against an independent point-in-polygon count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "qelmath/qel_sections.h"

namespace {

// A plan mesh in the caller's layout, with the column and row extents of its nodes in
// the frame turned by (sinrot, cosrot).
struct TrapezoidMesh {
  int32_t nx, ny;
  std::vector<double> nodes, lines, colrange, rowrange;
  double sinrot = 0.0, cosrot = 1.0, tol = 0.0;

  TrapezoidMesh(int32_t nx_, int32_t ny_) : nx(nx_), ny(ny_) {
    nodes.assign(size_t(nx + 1) * (ny + 1) * 2, 0.0);
    lines.assign(size_t(nx + 1) * (ny + 1) * 6, 0.0);
    colrange.assign(size_t(nx + 1) * 4, 0.0);
    rowrange.assign(size_t(ny + 1) * 4, 0.0);
  }
  double& x(int i, int j) { return nodes[size_t(i - 1) + size_t(nx + 1) * (j - 1)]; }
  double& y(int i, int j) {
    return nodes[size_t(i - 1) + size_t(nx + 1) * (j - 1) + size_t(nx + 1) * (ny + 1)];
  }
  double& line(int i, int j, int e, int k) {
    const size_t ni = nx + 1, nj = ny + 1;
    return lines[size_t(i - 1) + ni * (size_t(j - 1) + nj * (size_t(e - 1) + 2 * size_t(k - 1)))];
  }
  void set_extents() {
    auto uv = [&](int i, int j) {
      const double dx = x(i, j) - x(1, 1), dy = y(i, j) - y(1, 1);
      return std::pair{dx * cosrot - dy * sinrot, dx * sinrot + dy * cosrot};
    };
    // Least and greatest rotated coordinate of each node column (rows: transposed).
    auto extents = [&](std::vector<double>& range, int count, int along, bool rows) {
      for (int a = 1; a <= count; ++a) {
        double lo = 1e300, hi = -1e300;
        for (int b = 1; b <= along; ++b) {
          const auto [u, v] = rows ? uv(b, a) : uv(a, b);
          lo = std::min(lo, rows ? v : u);
          hi = std::max(hi, rows ? v : u);
        }
        range[size_t(a - 1) + size_t(count) * 2] = lo;
        range[size_t(a - 1) + size_t(count) * 3] = hi;
      }
    };
    extents(colrange, nx + 1, ny + 1, false);
    extents(rowrange, ny + 1, nx + 1, true);
  }
  void build() { CNVTRAPEZOID(&nx, &ny, nodes.data(), lines.data(), &tol); }
  bool inside(double px, double py, int32_t ix, int32_t iy) {
    return INTRAPEZOID(&px, &py, &ix, &iy, &nx, &ny, nullptr, nullptr, nullptr, lines.data(),
                       nullptr, nullptr, &tol) == -1;
  }
  std::pair<int32_t, int32_t> find(double px, double py, int32_t ix = -1, int32_t iy = -1) {
    FINDTRAPEZOID(&px, &py, &ix, &iy, &nx, &ny, colrange.data(), rowrange.data(), nodes.data(),
                  lines.data(), &sinrot, &cosrot, &tol);
    return {ix, iy};
  }
};

TrapezoidMesh regular(int nx, int ny, double x0, double y0, double step) {
  TrapezoidMesh m(nx, ny);
  for (int j = 1; j <= ny + 1; ++j) {
    for (int i = 1; i <= nx + 1; ++i) {
      m.x(i, j) = x0 + (i - 1) * step;
      m.y(i, j) = y0 + (j - 1) * step;
    }
  }
  m.set_extents();
  return m;
}

TEST(TrapezoidTable, ToleranceFollowsTheCoordinatesMagnitude) {
  struct Case {
    double origin, step, tol;
  };
  for (const Case c :
       {Case{1.0e6, 50.0, 1.0e-10}, Case{0.25, 0.25, 1.0e-15}, Case{3000.0, 10.0, 1.0e-12}}) {
    TrapezoidMesh m = regular(3, 2, c.origin, c.origin, c.step);
    m.build();
    EXPECT_DOUBLE_EQ(m.tol, c.tol) << c.origin;
  }
}

TEST(TrapezoidTable, EdgeLinesGiveSignedDistancesAndSkipZeroLengthEdges) {
  TrapezoidMesh m = regular(3, 2, 10.0, 20.0, 2.0);
  m.x(2, 1) = m.x(1, 1);  // node (2,1) on top of node (1,1): a zero-length row edge
  std::fill(m.lines.begin(), m.lines.end(), 7.0);
  m.build();
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(m.line(1, 1, 1, k), 7.0);
  // The next row edge runs from the last distinct node, (1,1), to (3,1): y = 20.
  EXPECT_DOUBLE_EQ(m.line(2, 1, 1, 1), 0.0);
  EXPECT_DOUBLE_EQ(m.line(2, 1, 1, 2), -1.0);
  EXPECT_DOUBLE_EQ(m.line(2, 1, 1, 3), 20.0);
  // Column edge (2,2)->(2,3) at x = 12: positive to its right.
  const double d = m.line(2, 2, 2, 1) * 13.0 + m.line(2, 2, 2, 2) * 23.0 + m.line(2, 2, 2, 3);
  EXPECT_DOUBLE_EQ(d, 1.0);
}

TEST(TrapezoidInside, TrueIsMinusOneAndTheToleranceCountsAsInside) {
  TrapezoidMesh m = regular(2, 2, 0.0, 0.0, 1.0);
  m.build();
  struct Case {
    double x, y;
    int32_t ix, iy;
    bool inside;
  };
  const double t = m.tol;
  const Case cases[] = {
      {0.5, 0.5, 1, 1, true},          {1.5, 0.5, 1, 1, false},   {1.0 + t / 2, 0.5, 1, 1, true},
      {1.0 + 3 * t, 0.5, 1, 1, false}, {0.5, -t / 2, 1, 1, true}, {1.5, 1.5, 2, 2, true},
      {1.0, 1.0, 1, 1, true},          {1.0, 1.0, 2, 2, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.inside(c.x, c.y, c.ix, c.iy), c.inside) << c.x << "," << c.y;
  int32_t ix = 1, iy = 1, nx = 2, ny = 2;
  double px = 0.5, py = 0.5;
  EXPECT_EQ(INTRAPEZOID(&px, &py, &ix, &iy, &nx, &ny, nullptr, nullptr, nullptr, m.lines.data(),
                        nullptr, nullptr, &m.tol),
            -1);
}

TEST(TrapezoidFind, SharedEdgesGoToTheLowerColumnThenRow) {
  TrapezoidMesh m = regular(3, 3, 100.0, 200.0, 10.0);
  struct Case {
    double x, y;
    int32_t from_x, from_y, ix, iy;
  };
  const Case cases[] = {
      {115.0, 205.0, -1, -1, 2, 1},  // strictly inside
      {110.0, 205.0, -1, -1, 1, 1},  // on the edge between columns 1 and 2
      {110.0, 210.0, -1, -1, 1, 1},  // on a corner of four cells
      {110.0, 210.0, 2, 2, 2, 2},    // a previous cell that holds the point is kept
      {125.0, 225.0, 1, 1, 3, 3},    // far from the previous cell
      {99.0, 205.0, 2, 2, -1, 2},    // left of the extent: only IX changes
      {105.0, 231.0, 2, 2, 2, -1},   // above the extent: only IY changes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.find(c.x, c.y, c.from_x, c.from_y), std::pair(c.ix, c.iy)) << c.x << "," << c.y;
  }
  EXPECT_DOUBLE_EQ(m.tol, 1.0e-13);  // built on first use
}

// Crossing-number test of the quadrilateral (a, b, c, d).
bool in_quad(const double (&qx)[4], const double (&qy)[4], double px, double py) {
  bool in = false;
  for (int k = 0, l = 3; k < 4; l = k++) {
    if ((qy[k] > py) != (qy[l] > py) &&
        px < (qx[l] - qx[k]) * (py - qy[k]) / (qy[l] - qy[k]) + qx[k]) {
      in = !in;
    }
  }
  return in;
}

double segment_distance(double ax, double ay, double bx, double by, double px, double py) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

class TrapezoidFindRandom : public ::testing::TestWithParam<double> {};

TEST_P(TrapezoidFindRandom, AgreesWithAPolygonTestFromAnyStart) {
  const double angle = GetParam() * std::numbers::pi / 180.0;
  const int n = 20;
  TrapezoidMesh m(n, n);
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> jitter(-3.0, 3.0);
  for (int j = 1; j <= n + 1; ++j) {
    for (int i = 1; i <= n + 1; ++i) {
      const double px = 10.0 * i + jitter(rng), py = 10.0 * j + jitter(rng);
      m.x(i, j) = 5.0e5 + px * std::cos(angle) - py * std::sin(angle);
      m.y(i, j) = 7.0e6 + px * std::sin(angle) + py * std::cos(angle);
    }
  }
  // The extents are measured in the mesh's own frame: turned back by the angle.
  m.sinrot = -std::sin(angle);
  m.cosrot = std::cos(angle);
  m.set_extents();

  std::uniform_real_distribution<double> along(-10.0, 230.0);
  std::uniform_int_distribution<int> cell(1, n);
  int checked = 0, inside = 0;
  for (int p = 0; p < 10000; ++p) {
    const double a = along(rng), b = along(rng);
    const double px = 5.0e5 + a * std::cos(angle) - b * std::sin(angle);
    const double py = 7.0e6 + a * std::sin(angle) + b * std::cos(angle);
    std::pair<int32_t, int32_t> expect{-1, -1};
    double nearest = 1e300;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        const double qx[4] = {m.x(i, j), m.x(i + 1, j), m.x(i + 1, j + 1), m.x(i, j + 1)};
        const double qy[4] = {m.y(i, j), m.y(i + 1, j), m.y(i + 1, j + 1), m.y(i, j + 1)};
        for (int k = 0, l = 3; k < 4; l = k++) {
          nearest = std::min(nearest, segment_distance(qx[l], qy[l], qx[k], qy[k], px, py));
        }
        if (in_quad(qx, qy, px, py)) expect = {i, j};
      }
    }
    if (nearest <= 1e-9) continue;
    ++checked;
    const auto found = m.find(px, py);
    if (expect.first > 0) {
      ++inside;
      EXPECT_EQ(found, expect) << px << "," << py;
      EXPECT_EQ(m.find(px, py, cell(rng), cell(rng)), expect);
    } else {
      // Outside every cell: no cell, or only one index reset when outside the extent.
      EXPECT_TRUE(found.first == -1 || found.second == -1) << px << "," << py;
    }
  }
  EXPECT_GT(inside, 6000);  // the mesh covers about 69% of the sampled square
  EXPECT_GT(checked, 9900);
}

INSTANTIATE_TEST_SUITE_P(Angles, TrapezoidFindRandom, ::testing::Values(0.0, 30.0));

}  // namespace

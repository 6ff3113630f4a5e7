// Binned Delaunay triangulation into triangle arrays and the value in a triangle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "../support/triangulation_test_util.h"

namespace {

using V = std::vector<int32_t>;

struct Binned {
  int32_t npts, n;
  std::vector<double> x, y;
  V plist, bins, tv, ta;
  int32_t ntri = -1, ier = 99;

  Binned(std::vector<double> xs, std::vector<double> ys)
      : npts(static_cast<int32_t>(xs.size())), n(npts), x(std::move(xs)), y(std::move(ys)) {
    x.resize(npts + 3, 0.0);
    y.resize(npts + 3, 0.0);
    for (int32_t i = 1; i <= n; ++i) plist.push_back(i);
    bins.assign(npts, 0);
    tv.assign(3 * (2 * npts + 1), -1);
    ta.assign(3 * (2 * npts + 1), -1);
  }
  Binned& run() {
    DELTRI(&npts, &n, x.data(), y.data(), plist.data(), bins.data(), &ntri, tv.data(), ta.data(),
           &ier);
    return *this;
  }
  V verts() const { return {tv.begin(), tv.begin() + 3 * std::max(ntri, 0)}; }
  V adj() const { return {ta.begin(), ta.begin() + 3 * std::max(ntri, 0)}; }
};

TEST(TriangulationBinned, SmallPointSets) {
  Binned t({0, 2, 0}, {0, 0, 1});
  t.run();
  EXPECT_EQ(t.ier, 0);
  EXPECT_EQ(t.plist, (V{3, 2, 1}));
  EXPECT_EQ(t.ntri, 1);
  EXPECT_EQ(tritest::normalised({t.tv[0], t.tv[1], t.tv[2]}), (tritest::Triangle{1, 2, 3}));
  EXPECT_EQ(t.adj(), (V{0, 0, 0}));
  EXPECT_EQ(std::vector<double>(t.x.begin() + 3, t.x.end()), (std::vector<double>{-10, 10, 0}));
  EXPECT_EQ(std::vector<double>(t.y.begin() + 3, t.y.end()), (std::vector<double>{-10, -10, 10}));
  EXPECT_EQ(std::vector<double>(t.x.begin(), t.x.begin() + 3), (std::vector<double>{0, 2, 0}));

  Binned sq({0, 1, 1, 0}, {0, 0, 1, 1});
  sq.run();
  EXPECT_EQ(sq.ier, 0);
  EXPECT_EQ(sq.plist, (V{3, 4, 1, 2}));
  EXPECT_EQ(sq.ntri, 2);
  EXPECT_EQ(sq.verts(), (V{1, 3, 4, 2, 3, 1}));
  EXPECT_EQ(sq.adj(), (V{2, 0, 0, 0, 1, 0}));
  EXPECT_EQ(std::vector<double>(sq.x.begin() + 4, sq.x.end()), (std::vector<double>{-10, 10, 0}));

  // Nothing to triangulate: refused before anything is touched.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::pair<std::vector<double>, std::vector<double>>> refused = {
      {{0, 1}, {0, 0}}, {{2, 2, 2}, {1, 1, 1}}, {{0, 1, nan}, {0, 0, 1}}};
  for (const auto& [xs, ys] : refused) {
    Binned b(xs, ys);
    b.run();
    EXPECT_EQ(b.ier, -1);
    EXPECT_EQ(b.ntri, 0);
    EXPECT_EQ(b.tv[0], -1);
  }
  // Points on one line: no triangle, no failure.
  Binned line({0, 1, 2, 3}, {0, 0, 0, 0});
  line.run();
  EXPECT_EQ(line.ier, 0);
  EXPECT_EQ(line.ntri, 0);
}

TEST(TriangulationBinned, ValueInTheTriangle) {
  Binned sq({0, 1, 1, 0}, {0, 0, 1, 1});
  sq.run();
  const std::vector<double> z = {0, 1, 3, 2};  // x + 2y
  const int32_t unused = 0;
  const struct {
    double px, py;
    int32_t start;
    float pz;
    int32_t itri;
  } cases[] = {{0.25, 0.5, 0, 1.25f, 1},
               {2, 2, 1, 6.0f, 1},
               {2, 2, 0, 6.0f, 2},
               {0.75, 0.25, 1, 1.25f, 2},
               {0.5, 0.5, 7, 1.5f, 2}};
  for (const auto& c : cases) {
    int32_t itri = c.start, ier = 9;
    float pz = -1;
    TRIVAL(&c.px, &c.py, &unused, &unused, sq.x.data(), sq.y.data(), z.data(), &sq.ntri,
           sq.tv.data(), sq.ta.data(), &itri, &pz, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_FLOAT_EQ(pz, c.pz) << c.px << "," << c.py;
    EXPECT_EQ(itri, c.itri) << c.px << "," << c.py;
  }
  // A zero-area triangle leaves the value alone.
  const std::vector<double> fx = {0, 1, 2}, fy = {0, 1, 2}, fz = {1, 2, 3};
  const V tv = {1, 2, 3}, ta = {0, 0, 0};
  const int32_t one = 1;
  int32_t itri = 1, ier = 0;
  float pz = -7;
  const double px = 0.5, py = 0.2;
  TRIVAL(&px, &py, &unused, &unused, fx.data(), fy.data(), fz.data(), &one, tv.data(), ta.data(),
         &itri, &pz, &ier);
  EXPECT_EQ(ier, 1);
  EXPECT_EQ(pz, -7);
}

TEST(TriangulationBinned, RandomPointsAreDelaunayAndLinear) {
  for (const size_t count : {50u, 400u}) {
    std::vector<double> x, y;
    tritest::random_points(count, 31u + static_cast<uint32_t>(count), x, y);
    for (double& v : x) v = 1000 + 50 * v;  // away from the unit square
    Binned b(x, y);
    b.run();
    ASSERT_EQ(b.ier, 0);
    std::set<tritest::Triangle> tris;
    for (int32_t t = 0; t < b.ntri; ++t)
      tris.insert(tritest::normalised({b.tv[3 * t], b.tv[3 * t + 1], b.tv[3 * t + 2]}));
    EXPECT_EQ(tris.size(), static_cast<size_t>(b.ntri));
    EXPECT_FALSE(tritest::any_node_in_circumcircle(b.x, b.y, b.n, tris));
    // Neighbours point back.
    for (int32_t t = 1; t <= b.ntri; ++t)
      for (int i = 0; i < 3; ++i) {
        const int32_t o = b.ta[3 * (t - 1) + i];
        if (o == 0) continue;
        ASSERT_TRUE(b.ta[3 * (o - 1)] == t || b.ta[3 * (o - 1) + 1] == t ||
                    b.ta[3 * (o - 1) + 2] == t);
      }
    // Linear values are reproduced in the middle of the cloud.
    std::vector<double> z(b.x.size());
    for (size_t i = 0; i < z.size(); ++i) z[i] = 0.5 * (b.x[i] - 1000) - 2 * b.y[i];
    const int32_t unused = 0;
    int32_t itri = 0;
    for (const double py : {0.3, 0.5, 0.7}) {
      const double px = 1025;
      int32_t ier = 9;
      float pz = 0;
      TRIVAL(&px, &py, &unused, &unused, b.x.data(), b.y.data(), z.data(), &b.ntri, b.tv.data(),
             b.ta.data(), &itri, &pz, &ier);
      EXPECT_EQ(ier, 0);
      EXPECT_NEAR(pz, 12.5 - 2 * py, 1e-4);
    }
  }
}

// Sets whose hull holds thin triangles (a point just inside a long side) and sets with
// many cocircular or collinear points: the result must still be the whole Delaunay
// triangulation, 2N - NB - 2 triangles with NB counted on an independent hull.
TEST(TriangulationBinned, CompleteHullOnRandomAndAwkwardSets) {
  struct Set {
    std::string name;
    std::vector<double> x, y;
  };
  std::vector<Set> sets;
  const auto random_set = [&](const std::string& name, size_t count, uint32_t seed, double sx,
                              double sy, double ox, double oy) {
    Set s{name, {}, {}};
    tritest::random_points(count, seed, s.x, s.y);
    for (size_t i = 0; i < count; ++i) {
      s.x[i] = ox + sx * s.x[i];
      s.y[i] = oy + sy * s.y[i];
    }
    sets.push_back(std::move(s));
  };
  random_set("random 2000", 2000, 20240607u, 1, 1, 0, 0);
  random_set("random 2000 other seed", 2000, 5u, 1, 1, 0, 0);
  random_set("random 1500 wide strip", 1500, 11u, 1000, 3, -500, 7);
  random_set("random 600 far from the origin", 600, 12u, 2, 5, 1.0e5, -3.0e5);
  {
    Set c{"circle", {}, {}}, cc{"circle and centre", {}, {}};
    for (int k = 0; k < 97; ++k) {
      const double a = 2 * std::numbers::pi * k / 97;
      c.x.push_back(10 + 50 * std::cos(a));
      c.y.push_back(20 + 50 * std::sin(a));
    }
    cc = c;
    cc.name = "circle and centre";
    cc.x.push_back(10);
    cc.y.push_back(20);
    sets.push_back(c);
    sets.push_back(cc);
  }
  {
    Set above{"line with one just above", {}, {}}, below{"line with one just below", {}, {}},
        slant{"slanted line with one off", {}, {}};
    for (int i = 0; i <= 40; ++i) {
      above.x.push_back(i);
      above.y.push_back(0);
      below.x.push_back(i);
      below.y.push_back(0);
    }
    above.x.push_back(20);
    above.y.push_back(0.5);
    below.x.push_back(13);
    below.y.push_back(-0.25);
    for (int i = 0; i <= 30; ++i) {
      slant.x.push_back(i);
      slant.y.push_back(2 * i);
    }
    slant.x.push_back(10);
    slant.y.push_back(21);
    sets.push_back(above);
    sets.push_back(below);
    sets.push_back(slant);
  }
  {
    Set grid{"grid", {}, {}};
    for (int j = 0; j < 11; ++j)
      for (int i = 0; i < 15; ++i) {
        grid.x.push_back(100 + i);
        grid.y.push_back(200 + j);
      }
    sets.push_back(grid);
  }

  for (const Set& s : sets) {
    SCOPED_TRACE(s.name);
    Binned b(s.x, s.y);
    b.run();
    ASSERT_EQ(b.ier, 0);
    const int32_t n = b.n, nb = tritest::hull_point_count(s.x, s.y, n);
    EXPECT_EQ(b.ntri, 2 * n - nb - 2);
    std::vector<tritest::Triangle> tris;
    for (int32_t t = 0; t < b.ntri; ++t)
      tris.push_back({b.tv[3 * t], b.tv[3 * t + 1], b.tv[3 * t + 2]});
    EXPECT_EQ(tritest::delaunay_fault(s.x, s.y, n, tris), "");
    // Each neighbour shares the side, reversed, and names the triangle back; the sides
    // without a neighbour are the hull's.
    int32_t hull_sides = 0;
    for (int32_t t = 1; t <= b.ntri; ++t) {
      for (int i = 0; i < 3; ++i) {
        const int32_t o = b.ta[3 * (t - 1) + i];
        if (o == 0) {
          ++hull_sides;
          continue;
        }
        ASSERT_TRUE(o >= 1 && o <= b.ntri);
        const int32_t v1 = b.tv[3 * (t - 1) + i], v2 = b.tv[3 * (t - 1) + (i + 1) % 3];
        bool back = false;
        for (int j = 0; j < 3; ++j)
          back = back || (b.ta[3 * (o - 1) + j] == t && b.tv[3 * (o - 1) + j] == v2 &&
                          b.tv[3 * (o - 1) + (j + 1) % 3] == v1);
        EXPECT_TRUE(back) << "triangle " << t << " side " << i + 1;
      }
    }
    EXPECT_EQ(hull_sides, nb);
  }
}

// Points a rounding error apart can make the walk to a point go round in a circle; the
// call then fails instead of hanging.
TEST(TriangulationBinned, WalksThatGoRoundInACircleStop) {
  Binned b({6.0020057173264856e-14, 6.0220731978985492e-14, 1.0000000000000109,
            1.5638762875692938e-14, 6.8010606378545669e-14, 0.62500000000005118},
           {0.0006250000000222074, 0.00062500000002228167, 0.37012500000000403,
            0.00012500000000578634, 0.00062500000002516391, 0.23175000000001894});
  const std::vector<double> x0 = b.x;
  b.run();
  EXPECT_EQ(b.ier, -1004);
  for (int32_t i = 0; i < b.n; ++i) EXPECT_NEAR(b.x[i], x0[i], 1e-15);  // scaled back

  // A caller's triangle list whose neighbours lead round in a circle.
  const std::vector<double> x = {0, 1, 0}, y = {0, 0, 1}, z = {1, 2, 3};
  const V tv = {1, 2, 3, 1, 2, 3}, ta = {2, 0, 0, 1, 0, 0};
  const int32_t two = 2, unused = 0;
  const double px = 0.5, py = -5;
  int32_t itri = 1, ier = 0;
  float pz = -7;
  TRIVAL(&px, &py, &unused, &unused, x.data(), y.data(), z.data(), &two, tv.data(), ta.data(),
         &itri, &pz, &ier);
  EXPECT_EQ(ier, -1);
  EXPECT_EQ(pz, -7);
}

}  // namespace

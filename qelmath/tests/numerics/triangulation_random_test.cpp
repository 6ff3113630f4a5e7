// Random point sets: Euler counts, the empty-circumcircle property, agreement with an
// independent Delaunay construction, exact linear interpolation, and speed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>

#include "../support/triangulation_test_util.h"

namespace {

using tritest::Mesh;
using tritest::Triangle;
namespace tri = qel::tri;

int32_t boundary_nodes(const Mesh& m) {
  int32_t nb = 0;
  for (int32_t k = 1; k <= m.n; ++k) nb += m.list[m.llast[k - 1] - 1] < 0 ? 1 : 0;
  return nb;
}

// Plain Bowyer-Watson with a quadratic search: every triangle whose circumcircle holds
// the new point is removed and its cavity joined to the point.
std::set<Triangle> reference_delaunay(const std::vector<double>& x, const std::vector<double>& y,
                                      int32_t n) {
  std::vector<double> px(x.begin(), x.begin() + n), py(y.begin(), y.begin() + n);
  // Far enough away that no hull sliver of points in the unit square is lost.
  px.insert(px.end(), {-1.0e5, 1.0e5, 0.0});
  py.insert(py.end(), {-1.0e5, -1.0e5, 1.0e5});
  std::vector<Triangle> tris = {{n + 1, n + 2, n + 3}};
  const auto in_circle = [&](const Triangle& t, double qx, double qy) {
    using L = long double;
    const L ax = L(px[t[0] - 1]) - qx, ay = L(py[t[0] - 1]) - qy, bx = L(px[t[1] - 1]) - qx,
            by = L(py[t[1] - 1]) - qy, cx = L(px[t[2] - 1]) - qx, cy = L(py[t[2] - 1]) - qy;
    const L det = (ax * ax + ay * ay) * (bx * cy - cx * by) -
                  (bx * bx + by * by) * (ax * cy - cx * ay) +
                  (cx * cx + cy * cy) * (ax * by - bx * ay);
    return det > 0;
  };
  for (int32_t k = 1; k <= n; ++k) {
    std::map<std::pair<int32_t, int32_t>, int> edges;
    std::vector<Triangle> keep;
    for (const Triangle& t : tris) {
      if (in_circle(t, px[k - 1], py[k - 1])) {
        for (int i = 0; i < 3; ++i) ++edges[{t[i], t[(i + 1) % 3]}];
      } else {
        keep.push_back(t);
      }
    }
    for (const auto& [e, count] : edges)
      if (edges.count({e.second, e.first}) == 0) keep.push_back({e.first, e.second, k});
    tris.swap(keep);
  }
  std::set<Triangle> out;
  for (const Triangle& t : tris)
    if (t[0] <= n && t[1] <= n && t[2] <= n) out.insert(tritest::normalised(t));
  return out;
}

TEST(TriangulationRandom, TwoThousandPointsAreADelaunayTriangulation) {
  std::vector<double> x, y;
  tritest::random_points(2000, 20240607u, x, y);
  Mesh m(x, y);
  m.build();
  ASSERT_EQ(m.ier, 0);
  const int32_t n = m.n, nb = boundary_nodes(m);
  const std::set<Triangle> tris = tritest::triangles_of(m);
  EXPECT_EQ(static_cast<int32_t>(tris.size()), 2 * n - nb - 2);
  EXPECT_EQ(m.lnew - 1, 2 * (3 * n - nb - 3));
  EXPECT_FALSE(tritest::any_node_in_circumcircle(m.x, m.y, n, tris));

  // The checker agrees and its log stays empty.
  const std::string log = testing::TempDir() + "trmtest_random.log";
  const tri::MeshCheck check =
      tri::check_mesh(n, m.x.data(), m.y.data(), m.lists(), m.lnew, 1e-9, log);
  EXPECT_EQ(check.ier, 0);
  EXPECT_GT(check.armax, 0.0);
  EXPECT_LE(check.armax, 0.5 + 1e-12);

  // The triangle list holds exactly the triangles of an independent construction, with
  // consistent neighbours and arc numbers.
  const int32_t ncurv = 0, nrows = 9;
  int32_t nt = 0, ier = 9;
  std::vector<int32_t> tl(9 * (2 * n - 5));
  TRLIST(&ncurv, nullptr, &n, m.list.data(), m.lnext.data(), m.llast.data(), &nrows, &nt, tl.data(),
         nullptr, &ier);
  ASSERT_EQ(ier, 0);
  ASSERT_EQ(nt, static_cast<int32_t>(tris.size()));
  std::set<Triangle> listed;
  int32_t hull_sides = 0, max_arc = 0;
  for (int32_t t = 0; t < nt; ++t) {
    const int32_t* c = &tl[9 * t];
    EXPECT_LT(c[0], std::min(c[1], c[2]));
    listed.insert({c[0], c[1], c[2]});
    for (int i = 0; i < 3; ++i) {
      const int32_t other = c[3 + i];
      max_arc = std::max(max_arc, c[6 + i]);
      if (other == 0) {
        ++hull_sides;
        continue;
      }
      // The neighbour shares the side opposite vertex i and names the same arc.
      const int32_t* o = &tl[9 * (other - 1)];
      int back = -1;
      for (int j = 0; j < 3; ++j)
        if (o[3 + j] == t + 1) back = j;
      ASSERT_GE(back, 0);
      EXPECT_EQ(o[6 + back], c[6 + i]);
    }
  }
  EXPECT_EQ(listed, tris);
  EXPECT_EQ(listed, reference_delaunay(m.x, m.y, n));
  EXPECT_EQ(hull_sides, nb);
  EXPECT_EQ(max_arc, 3 * n - nb - 3);

  // The binned construction finds the same triangles.
  std::vector<double> bx(x), by(y);
  bx.resize(n + 3);
  by.resize(n + 3);
  std::vector<int32_t> plist(n), bins(n), tv(3 * (2 * n + 1)), ta(3 * (2 * n + 1));
  for (int32_t i = 0; i < n; ++i) plist[i] = i + 1;
  int32_t ntri = 0;
  DELTRI(&n, &n, bx.data(), by.data(), plist.data(), bins.data(), &ntri, tv.data(), ta.data(),
         &ier);
  ASSERT_EQ(ier, 0);
  std::set<Triangle> binned;
  for (int32_t t = 0; t < ntri; ++t)
    binned.insert(tritest::normalised({tv[3 * t], tv[3 * t + 1], tv[3 * t + 2]}));
  // The whole triangulation, thin triangles along the hull included.
  EXPECT_EQ(ntri, 2 * n - tritest::hull_point_count(x, y, n) - 2);
  EXPECT_EQ(binned, tris);
  for (int32_t i = 0; i < n; ++i) {
    EXPECT_NEAR(bx[i], x[i], 1e-12);
    EXPECT_NEAR(by[i], y[i], 1e-12);
  }
}

TEST(TriangulationRandom, LinearFunctionsAreReproducedExactly) {
  for (const uint32_t seed : {1u, 2u, 3u}) {
    std::vector<double> x, y;
    tritest::random_points(500, seed, x, y);
    Mesh m(x, y);
    for (int32_t i = 0; i < m.n; ++i) m.z[i] = 3.0 - 2.0 * m.x[i] + 5.0 * m.y[i];
    m.build();
    ASSERT_EQ(m.ier, 0);
    std::mt19937 gen(seed + 100);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int32_t istart = 1, inside = 0;
    for (int i = 0; i < 2000; ++i) {
      const double px = u(gen), py = u(gen);
      int32_t ier = 9, i1 = 0, i2 = 0, i3 = 0;
      double pz = 0;
      INTTRI8(&m.n, &px, &py, m.x.data(), m.y.data(), m.z.data(), m.list.data(), m.lnext.data(),
              m.llast.data(), &istart, &i1, &i2, &i3, &pz, &ier);
      ASSERT_GE(ier, 0);
      if (ier == 0) {
        ++inside;
        EXPECT_NEAR(pz, 3.0 - 2.0 * px + 5.0 * py, 1e-12);
      }
    }
    EXPECT_GT(inside, 1900);

    // Single family: the same on single-precision copies, within single precision.
    std::vector<float> fx(x.begin(), x.end()), fy(y.begin(), y.end()), fz(x.size());
    for (size_t i = 0; i < fx.size(); ++i) fz[i] = 3.0f - 2.0f * fx[i] + 5.0f * fy[i];
    int32_t n = static_cast<int32_t>(fx.size()), lnew = 0, ier = 9;
    std::vector<int32_t> list(6 * n), lnext(6 * n), llast(n);
    TRMESH(&n, fx.data(), fy.data(), fz.data(), list.data(), lnext.data(), llast.data(), &lnew,
           &ier);
    ASSERT_EQ(ier, 0);
    const float px = 0.4f, py = 0.6f;
    float pz = 0;
    int32_t st = 1;
    INTRC0(&n, &px, &py, fx.data(), fy.data(), fz.data(), list.data(), lnext.data(), llast.data(),
           &st, &pz, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_NEAR(pz, 3.0f - 2.0f * px + 5.0f * py, 1e-5);
  }
}

TEST(TriangulationRandom, LargeSetsAreFastAndValid) {
  {
    std::vector<double> x, y;
    tritest::random_points(5000, 77u, x, y);
    Mesh m(x, y);
    m.build();
    ASSERT_EQ(m.ier, 0);
    const std::string log = testing::TempDir() + "trmtest_5000.log";
    EXPECT_EQ(tri::check_mesh(m.n, m.x.data(), m.y.data(), m.lists(), m.lnew, 1e-9, log).ier, 0);
  }
  std::vector<double> x, y;
  tritest::random_points(200000, 78u, x, y);
  Mesh m(x, y);
  const auto t0 = std::chrono::steady_clock::now();
  m.build();
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_EQ(m.ier, 0);
  const int32_t nb = boundary_nodes(m);
  EXPECT_EQ(m.lnew - 1, 2 * (3 * m.n - nb - 3));
  // Nearest-node starts keep the walks short (about a second here); the bound is loose
  // so a loaded or slow machine passes while walks that grow with n still fail.
  EXPECT_LT(secs, 60.0);
}

}  // namespace

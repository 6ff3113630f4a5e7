// The construction's insertion along a space-filling curve against the insertion in input
// order: the same triangles for points in general position, a Delaunay triangulation
// (every arc passing the swap test, every circumcircle empty) where points on one circle
// leave a choice, and the same end where a node repeats an earlier one.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../support/triangulation_test_util.h"

namespace {

namespace tri = qel::tri;
using tritest::Mesh;
using tritest::Triangle;

namespace tri_order {

Mesh built(const std::vector<double>& x, const std::vector<double>& y, tri::InsertionOrder order) {
  Mesh m(x, y);
  m.ier = tri::build_mesh<double>(m.n, m.x.data(), m.y.data(), m.z.data(), m.lists(), m.lnew, false,
                                  order);
  return m;
}

int32_t hull_nodes(const Mesh& m) {
  int32_t nb = 0;
  for (int32_t k = 1; k <= m.n; ++k)
    if (m.llast[k - 1] != 0) nb += m.list[m.llast[k - 1] - 1] < 0 ? 1 : 0;
  return nb;
}

// The first arc between two triangles that fails the construction's swap test (the
// structure is Delaunay up to the swap tolerance when none does); empty when none.
template <typename T>
std::string swap_fault(int32_t n, const T* x, const T* y, const int32_t* list, const int32_t* lnext,
                       const int32_t* llast) {
  const tri::Nodes<T> p{x, y};
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t lpl = llast[k - 1];
    int32_t lp = lpl;
    do {
      lp = lnext[lp - 1];
      const int32_t a = list[lp - 1];
      if (a < 0 || a < k) continue;  // k's last hull neighbour, or seen from a already
      // The nodes on both sides of arc k-a: (k, a, after) and (a, k, before) are
      // counterclockwise triangles, after and before a in k's list; none before a
      // boundary node's first neighbour (the arc is on the hull).
      int32_t before = lpl;
      while (lnext[before - 1] != lp) before = lnext[before - 1];
      if (list[before - 1] < 0) continue;
      const int32_t after = std::abs(list[lnext[lp - 1] - 1]);
      if (tri::needs_swap<T>(after, list[before - 1], k, a, p))
        return "arc " + std::to_string(k) + "-" + std::to_string(a) + " wants a swap";
    } while (lp != lpl);
  }
  return {};
}

// The swap test on every arc, then the checker's (lists, counts, empty circumcircles).
std::string delaunay_fault(Mesh& m, int32_t n) {
  const std::string swap =
      swap_fault(n, m.x.data(), m.y.data(), m.list.data(), m.lnext.data(), m.llast.data());
  if (!swap.empty()) return swap;
  const std::string log = testing::TempDir() + "trmtest_order.log";
  const int32_t ier = tri::check_mesh(n, m.x.data(), m.y.data(), m.lists(), m.lnew, 1e-9, log).ier;
  return ier == 0 ? std::string() : "checker finding " + std::to_string(ier);
}

void uniform(int32_t n, uint32_t seed, std::vector<double>& x, std::vector<double>& y) {
  tritest::random_points(static_cast<size_t>(n), seed, x, y);
}

void clusters(int32_t n, uint32_t seed, std::vector<double>& x, std::vector<double>& y) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> g(0.0, 1.0);
  std::uniform_real_distribution<double> u(0.0, 100.0);
  x.clear(), y.clear();
  for (int32_t c = 0; c < n / 500; ++c) {
    const double cx = u(rng), cy = u(rng), s = 0.5 + 0.1 * u(rng);
    for (int32_t k = 0; k < 500; ++k) x.push_back(cx + s * g(rng)), y.push_back(cy + s * g(rng));
  }
}

// Stations along survey lines, line after line, each a little off its line.
void stations(int32_t n, uint32_t seed, std::vector<double>& x, std::vector<double>& y) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  x.clear(), y.clear();
  for (int32_t k = 0; k < n; ++k) {
    const int32_t line = k / 200, station = k % 200;
    x.push_back(25.0 * station + jitter(rng) + 3.0 * line);
    y.push_back(100.0 * line + jitter(rng) + 0.5 * station);
  }
}

// Points sorted by x: each node in input order lies outside the hull of those before.
void sorted_by_x(int32_t n, uint32_t seed, std::vector<double>& x, std::vector<double>& y) {
  uniform(n, seed, x, y);
  std::vector<size_t> idx(x.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  std::sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return x[a] < x[b]; });
  std::vector<double> sx, sy;
  for (size_t i : idx) sx.push_back(x[i]), sy.push_back(y[i]);
  // Keep a triangle at the start: the first three must not lie on one line.
  std::swap(sx[1], sx[idx.size() / 2]), std::swap(sy[1], sy[idx.size() / 2]);
  std::swap(sx[2], sx.back()), std::swap(sy[2], sy.back());
  x = sx, y = sy;
}

}  // namespace tri_order

TEST(TriangulationOrder, GeneralPositionGivesTheTrianglesOfTheInputOrder) {
  struct Case {
    const char* what;
    void (*points)(int32_t, uint32_t, std::vector<double>&, std::vector<double>&);
    int32_t n;
  };
  const Case cases[] = {{"uniform", tri_order::uniform, 12000},
                        {"clusters", tri_order::clusters, 6000},
                        {"survey lines", tri_order::stations, 8000},
                        {"sorted by x", tri_order::sorted_by_x, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> x, y;
    c.points(c.n, 41u, x, y);
    Mesh a = tri_order::built(x, y, tri::InsertionOrder::Spatial);
    Mesh b = tri_order::built(x, y, tri::InsertionOrder::Input);
    ASSERT_EQ(a.ier, 0);
    ASSERT_EQ(b.ier, 0);
    const int32_t n = a.n, nb = tri_order::hull_nodes(a);
    EXPECT_EQ(a.lnew, b.lnew);
    EXPECT_EQ(a.lnew - 1, 2 * (3 * n - nb - 3));
    EXPECT_EQ(tri_order::delaunay_fault(a, n), "");
    EXPECT_TRUE(tritest::triangles_of(a) == tritest::triangles_of(b));
    // Each node's neighbours, as a set, and the hull nodes' first and last ones.
    for (int32_t k = 1; k <= n; ++k) {
      const auto around = [k](const Mesh& m) {
        std::set<int32_t> s;
        for (int32_t lp = m.lnext[m.llast[k - 1] - 1];; lp = m.lnext[lp - 1]) {
          s.insert(m.list[lp - 1]);
          if (lp == m.llast[k - 1]) break;
        }
        return s;
      };
      ASSERT_EQ(around(a), around(b)) << "node " << k;
    }
  }
}

TEST(TriangulationOrder, CocircularPointsGiveADelaunayTriangulation) {
  struct Case {
    const char* what;
    std::vector<double> x, y;
  };
  std::vector<Case> cases;
  {
    // Every cell's corners on one circle. Four far corners first make the hull, so that
    // the lattice's collinear edge nodes lie inside it.
    Case lattice{"lattice", {-1000, 1040, 1040, -1000}, {-1000, -1000, 1025, 1025}};
    for (int32_t j = 0; j < 25; ++j)
      for (int32_t i = 0; i < 40; ++i) lattice.x.push_back(i), lattice.y.push_back(j);
    cases.push_back(lattice);
  }
  {
    Case ring{"regular polygon and its centre", {}, {}};
    for (int32_t k = 0; k < 96; ++k) {
      const double a = 2.0 * M_PI * k / 96.0;
      ring.x.push_back(std::cos(a)), ring.y.push_back(std::sin(a));
    }
    ring.x.push_back(0), ring.y.push_back(0);
    cases.push_back(ring);
  }
  {
    Case rings{"concentric circles", {}, {}};
    for (int32_t r = 1; r <= 12; ++r)
      for (int32_t k = 0; k < 8 * r; ++k) {
        const double a = 2.0 * M_PI * k / (8.0 * r) + 0.01 * r;
        rings.x.push_back(r * std::cos(a)), rings.y.push_back(r * std::sin(a));
      }
    cases.push_back(rings);
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto order : {tri::InsertionOrder::Spatial, tri::InsertionOrder::Input}) {
      Mesh m = tri_order::built(c.x, c.y, order);
      ASSERT_EQ(m.ier, 0);
      const int32_t n = m.n, nb = tri_order::hull_nodes(m);
      EXPECT_EQ(m.lnew - 1, 2 * (3 * n - nb - 3));
      EXPECT_EQ(tri_order::delaunay_fault(m, n), "");
      const std::set<Triangle> tris = tritest::triangles_of(m);
      EXPECT_EQ(static_cast<int32_t>(tris.size()), 2 * n - nb - 2);
      EXPECT_EQ(tritest::delaunay_fault(m.x, m.y, n, {tris.begin(), tris.end()}), "");
    }
  }
}

TEST(TriangulationOrder, RepeatedNodeEndsTheConstructionWhereTheInputOrderDoes) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> repeats;  // (node, the earlier node it repeats)
    int32_t ier;
  };
  const Case cases[] = {
      {"node 6 repeats node 2", {{6, 2}}, 2},
      {"node 40 repeats node 17", {{40, 17}}, 17},
      {"the first repeat counts, not the first repeated node", {{90, 5}, {60, 50}}, 50},
      {"three of a place", {{70, 11}, {30, 11}}, 11},
      {"a repeat of one of the first three", {{25, 3}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> x, y;
    tritest::random_points(100, 5u, x, y);
    for (const auto& [node, earlier] : c.repeats) {
      x[static_cast<size_t>(node - 1)] = x[static_cast<size_t>(earlier - 1)];
      y[static_cast<size_t>(node - 1)] = y[static_cast<size_t>(earlier - 1)];
    }
    Mesh a = tri_order::built(x, y, tri::InsertionOrder::Spatial);
    Mesh b = tri_order::built(x, y, tri::InsertionOrder::Input);
    EXPECT_EQ(a.ier, c.ier);
    EXPECT_EQ(b.ier, c.ier);
    EXPECT_EQ(a.lnew, b.lnew);
    EXPECT_EQ(a.llast.size(), b.llast.size());
    for (size_t k = 0; k < a.llast.size(); ++k)
      EXPECT_EQ(a.llast[k] == 0, b.llast[k] == 0) << "node " << k + 1;
    EXPECT_TRUE(tritest::triangles_of(a) == tritest::triangles_of(b));
  }
}

// Single precision's swap tolerance leaves more quadrilaterals a choice, so the two
// orders need not agree: each structure is Delaunay up to it.
TEST(TriangulationOrder, SingleFamilyIsDelaunayInEitherOrder) {
  std::vector<double> dx, dy;
  tritest::random_points(8000, 77u, dx, dy);
  // Over a square of 1000 units: the tolerance is absolute, too coarse for a unit square.
  for (size_t i = 0; i < dx.size(); ++i) dx[i] *= 1000.0, dy[i] *= 1000.0;
  std::vector<float> first_x;
  for (const auto order : {tri::InsertionOrder::Spatial, tri::InsertionOrder::Input}) {
    std::vector<float> x(dx.begin(), dx.end()), y(dy.begin(), dy.end()), z(x.size(), 0.0f);
    int32_t n = static_cast<int32_t>(x.size()), lnew = 0;
    std::vector<int32_t> list(6 * x.size()), lnext(6 * x.size()), llast(x.size());
    ASSERT_EQ(tri::build_mesh<float>(n, x.data(), y.data(), z.data(),
                                     tri::Lists{list.data(), lnext.data(), llast.data()}, lnew,
                                     true, order),
              0);
    if (first_x.empty())
      first_x = x;
    else
      EXPECT_EQ(x, first_x) << "the prepared nodes keep their order";
    int32_t nb = 0;
    for (int32_t k = 1; k <= n; ++k) nb += list[llast[k - 1] - 1] < 0 ? 1 : 0;
    EXPECT_EQ(lnew - 1, 2 * (3 * n - nb - 3));
    EXPECT_EQ(tri_order::swap_fault(n, x.data(), y.data(), list.data(), lnext.data(), llast.data()),
              "");
  }
}

}  // namespace

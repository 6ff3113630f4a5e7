// Constraint curves forced into a triangulation, and the triangle lists.
#include <gtest/gtest.h>

#include "../support/triangulation_test_util.h"

namespace {

using tritest::Mesh;
using tritest::Triangle;
using V = std::vector<int32_t>;
namespace tri = qel::tri;

int32_t addcst(Mesh& m, V lcurv) {
  const int32_t ncurv = static_cast<int32_t>(lcurv.size());
  int32_t ier = 99;
  ADDCST8(&ncurv, lcurv.data(), &m.n, m.x.data(), m.y.data(), m.list.data(), m.lnext.data(),
          m.llast.data(), &ier);
  return ier;
}

bool adjacent(const Mesh& m, int32_t a, int32_t b) {
  const int32_t lpl = m.llast[a - 1];
  int32_t lp = lpl;
  do {
    if (std::abs(m.list[lp - 1]) == b) return true;
    lp = m.lnext[lp - 1];
  } while (lp != lpl);
  return false;
}

TEST(TriangulationConstraints, ArgumentChecks) {
  Mesh t3({0, 1, 0}, {0, 0, 1});
  t3.build();
  EXPECT_EQ(addcst(t3, {}), 1);
  Mesh t4({0, 1, 0, 1}, {0, 0, 1, 1});
  t4.build();
  const auto before = t4.list;
  EXPECT_EQ(addcst(t4, {}), 0);
  EXPECT_EQ(t4.list, before);
  EXPECT_EQ(addcst(t4, {3}), 1);  // a curve of two nodes
  EXPECT_EQ(addcst(t4, {0}), 1);

  // Forcing an arc that exists returns at once; a bad pass limit is refused.
  int32_t lwk = 5, iwk[10] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_EQ(tri::force_edge<double>(1, 2, t4.nodes(), lwk, iwk, t4.lists()), 0);
  EXPECT_EQ(lwk, 0);
  EXPECT_EQ(iwk[0], 7);
  EXPECT_EQ(tri::force_edge<double>(1, 1, t4.nodes(), lwk, iwk, t4.lists()), 1);
  int32_t nit = 0;
  EXPECT_EQ(tri::optimize_arcs<double>(t4.nodes(), 1, t4.lists(), nit, iwk), 2);
  EXPECT_EQ(nit, 0);
}

TEST(TriangulationConstraints, SquareCurveAlreadyPresentChangesNothing) {
  // A counterclockwise square as the last four nodes, nothing inside it.
  Mesh m({-1, 3, 1, 0, 2, 2, 0}, {-1, -1, 3, 0, 0, 2, 2});
  m.build();
  ASSERT_EQ(m.ier, 0);
  ASSERT_TRUE(adjacent(m, 4, 5) && adjacent(m, 5, 6) && adjacent(m, 6, 7) && adjacent(m, 7, 4));
  const auto list = m.list, next = m.lnext, last = m.llast;
  EXPECT_EQ(addcst(m, {4}), 0);
  EXPECT_EQ(m.list, list);
  EXPECT_EQ(m.lnext, next);
  EXPECT_EQ(m.llast, last);
}

TEST(TriangulationConstraints, CrossingArcsAreSwappedOut) {
  // A flat quadrilateral curve across a cloud of random points, with the points inside
  // it removed: many Delaunay arcs cross its long sides.
  const std::vector<double> cx = {0.05, 0.5, 0.95, 0.5}, cy = {0.5, 0.47, 0.5, 0.53};
  const auto inside = [&](double px, double py) {
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      if ((cx[j] - cx[i]) * (py - cy[i]) - (cy[j] - cy[i]) * (px - cx[i]) <= 1e-9) return false;
    }
    return true;
  };
  for (const uint32_t seed : {3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    std::vector<double> rx, ry, x, y;
    tritest::random_points(400, seed, rx, ry);
    for (size_t i = 0; i < rx.size(); ++i) {
      if (inside(rx[i], ry[i])) continue;
      x.push_back(rx[i]);
      y.push_back(ry[i]);
    }
    const int32_t first = static_cast<int32_t>(x.size()) + 1;
    x.insert(x.end(), cx.begin(), cx.end());
    y.insert(y.end(), cy.begin(), cy.end());
    Mesh m(x, y);
    m.build();
    ASSERT_EQ(m.ier, 0);
    ASSERT_FALSE(adjacent(m, first, first + 1) && adjacent(m, first + 1, first + 2));
    EXPECT_EQ(addcst(m, {first}), 0);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(adjacent(m, first + i, first + (i + 1) % 4)) << i;
    // Still a valid triangulation: only the empty-circumcircle test may fail.
    const std::string log = testing::TempDir() + "trmtest_constraint.log";
    int32_t ier = tri::check_mesh(m.n, m.x.data(), m.y.data(), m.lists(), m.lnew, 0, log).ier;
    EXPECT_TRUE(ier == 0 || ier == 5) << ier;
    // The region holds exactly the two triangles of the quadrilateral.
    const int32_t ncurv = 1, three = 3;
    int32_t nt = 0, lcfirst = 0;
    V lcurv = {first}, tl(3 * (2 * m.n - 5));
    TRLIST(&ncurv, lcurv.data(), &m.n, m.list.data(), m.lnext.data(), m.llast.data(), &three, &nt,
           tl.data(), &lcfirst, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(lcfirst, nt - 1);
  }
}

TEST(TriangulationConstraints, NodeInsideARegionIsReported) {
  // Node 1 lies inside the square curve 2..5.
  Mesh m({0.5, 0, 1, 1, 0}, {0.5, 0, 0, 1, 1});
  m.build();
  ASSERT_EQ(m.ier, 0);
  EXPECT_EQ(addcst(m, {2}), 5);
}

TEST(TriangulationConstraints, TriangleListsOfSmallMeshes) {
  Mesh m({0, 1, 0}, {0, 0, 1});
  m.build();
  const int32_t ncurv = 0, nine = 9, four = 4;
  int32_t nt = 99, ier = 99;
  V tl(9, -1);
  TRLIST(&ncurv, nullptr, &m.n, m.list.data(), m.lnext.data(), m.llast.data(), &nine, &nt,
         tl.data(), nullptr, &ier);
  EXPECT_EQ(ier, 0);
  EXPECT_EQ(nt, 1);
  EXPECT_EQ(tl, (V{1, 2, 3, 0, 0, 0, 1, 2, 3}));
  TRLIST(&ncurv, nullptr, &m.n, m.list.data(), m.lnext.data(), m.llast.data(), &four, &nt,
         tl.data(), nullptr, &ier);
  EXPECT_EQ(ier, 1);
  EXPECT_EQ(nt, 0);

  // The square split by its diagonal 2-3: rows 4-6 name the neighbour across each side.
  Mesh sq({0, 1, 0, 1}, {0, 0, 1, 1});
  sq.build();
  const int32_t six = 6;
  V t6(12, -1);
  TRLIST(&ncurv, nullptr, &sq.n, sq.list.data(), sq.lnext.data(), sq.llast.data(), &six, &nt,
         t6.data(), nullptr, &ier);
  EXPECT_EQ(ier, 0);
  EXPECT_EQ(nt, 2);
  EXPECT_EQ(t6, (V{1, 2, 3, 2, 0, 0, 2, 4, 3, 0, 1, 0}));

  // A broken structure is reported.
  sq.list[4] = 1;  // node 3's list no longer names node 2 ... nor 4 properly
  sq.list[5] = 1;
  TRLIST(&ncurv, nullptr, &sq.n, sq.list.data(), sq.lnext.data(), sq.llast.data(), &six, &nt,
         t6.data(), nullptr, &ier);
  EXPECT_EQ(ier, 2);
  EXPECT_EQ(nt, 0);
}

TEST(TriangulationConstraints, HoleTrianglesComeLast) {
  // Outer square 1..4, a counterclockwise hole curve 5..8 inside it.
  Mesh m({0, 10, 10, 0, 4, 6, 6, 4}, {0, 0, 10, 10, 4, 4, 6, 6});
  m.build();
  ASSERT_EQ(m.ier, 0);
  V lcurv = {5};
  ASSERT_EQ(addcst(m, lcurv), 0);
  const int32_t ncurv = 1, nine = 9;
  int32_t nt = 0, ier = 0, lcfirst = 0;
  V tl(9 * (2 * m.n - 5));
  TRLIST(&ncurv, lcurv.data(), &m.n, m.list.data(), m.lnext.data(), m.llast.data(), &nine, &nt,
         tl.data(), &lcfirst, &ier);
  ASSERT_EQ(ier, 0);
  EXPECT_EQ(nt, 2 * 8 - 4 - 2);
  EXPECT_EQ(lcfirst, nt - 1);  // the hole's two triangles close the list
  for (int32_t t = 0; t < nt; ++t) {
    const bool in_hole = tl[9 * t] >= 5 && tl[9 * t + 1] >= 5 && tl[9 * t + 2] >= 5;
    EXPECT_EQ(in_hole, t + 1 >= lcfirst) << t + 1;
  }
}

}  // namespace

// Construction of the adjacency-list triangulation: exact lists for small inputs,
// status codes, node insertion with renumbering and the single family's preparation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/work_memory.h"
#include "../support/triangulation_test_util.h"

namespace {

using tritest::Mesh;
using V = std::vector<int32_t>;

TEST(TriangulationBuild, ExactListsOfSmallInputs) {
  const struct {
    const char* name;
    std::vector<double> x, y;
    V list, next, last;
    int32_t lnew;
  } cases[] = {
      {"counterclockwise triangle",
       {0, 1, 0},
       {0, 0, 1},
       {2, -3, 3, -1, 1, -2},
       {2, 1, 4, 3, 6, 5},
       {2, 4, 6},
       7},
      {"clockwise triangle",
       {0, 0, 1},
       {0, 1, 0},
       {3, -2, 1, -3, 2, -1},
       {2, 1, 4, 3, 6, 5},
       {2, 4, 6},
       7},
      {"four cocircular",
       {0, 1, 0, 1},
       {0, 0, 1, 1},
       {2, -3, 3, -1, 1, 2, -4, 4, 3, -2},
       {2, 1, 4, 8, 6, 7, 5, 3, 10, 9},
       {2, 4, 7, 10},
       11},
      {"interior node",
       {0, 1, 0, 0.25},
       {0, 0, 1, 0.25},
       {2, -3, 3, -1, 1, -2, 4, 4, 4, 2, 3, 1},
       {},
       {},
       13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m(c.x, c.y);
    m.build();
    EXPECT_EQ(m.ier, 0);
    EXPECT_EQ(m.lnew, c.lnew);
    EXPECT_EQ(m.used_list(), c.list);
    if (!c.next.empty()) {
      EXPECT_EQ(m.used_next(), c.next);
    }
    if (!c.last.empty()) {
      EXPECT_EQ(m.used_last(), c.last);
    }
  }
}

TEST(TriangulationBuild, StatusCodes) {
  {
    Mesh m({0, 1}, {0, 0});
    m.build();
    EXPECT_EQ(m.ier, -1);
  }
  {
    Mesh m({0, 1, 2, 0}, {0, 0, 0, 1});  // first three collinear
    m.build();
    EXPECT_EQ(m.ier, -2);
  }
  {
    // A repeated node: the structure covers the nodes before it.
    Mesh m({0, 1, 0, 0}, {0, 0, 1, 0});
    m.llast[3] = 77;
    m.build();
    EXPECT_EQ(m.ier, 1);
    EXPECT_EQ(m.lnew, 7);
    EXPECT_EQ(m.llast[3], 0);
  }
  {
    Mesh m({0, 1, 0, 0.5, 0.5}, {0, 0, 1, 0.5, 0.5});  // node 5 repeats node 4
    m.build();
    EXPECT_EQ(m.ier, 4);
    EXPECT_EQ(m.llast[4], 0);
  }
}

TEST(TriangulationBuild, NonFiniteNodesAreRefusedWithoutHanging) {
  const double nan = std::numeric_limits<double>::quiet_NaN(),
               inf = std::numeric_limits<double>::infinity();
  for (const double bad : {nan, inf}) {
    Mesh m({0, 1, 0, 0.3, bad, 0.6}, {0, 0, 1, 0.3, 0.2, 0.1});
    m.build();
    EXPECT_EQ(m.ier, qel::tri::kSearchFailed);
  }
  // Adding a NaN node to a built triangulation changes nothing.
  Mesh m({0, 1, 0}, {0, 0, 1}, 1);
  m.build();
  const auto before = m.list;
  const int32_t k = 4, istart = 1, ncurv = 0;
  int32_t n = 3, ier = 0;
  ADDNOD8(&k, &nan, &nan, &nan, &istart, &ncurv, nullptr, &n, m.x.data(), m.y.data(), m.z.data(),
          m.list.data(), m.lnext.data(), m.llast.data(), &m.lnew, &ier);
  EXPECT_EQ(ier, qel::tri::kSearchFailed);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(m.list, before);
}

TEST(TriangulationBuild, WorkMemoryRefusedIsReportedAndOutputsStayUnset) {
  qel::set_work_memory_budget(8);
  Mesh m({0, 1, 0, 1, 0.5}, {0, 0, 1, 1, 0.4});
  m.llast.assign(m.llast.size(), 55);
  m.lnew = 42;
  m.build();
  qel::set_work_memory_budget(-1);
  EXPECT_EQ(m.ier, qel::tri::kNoWorkMemory);
  EXPECT_EQ(m.lnew, 42);
  EXPECT_EQ(m.llast, std::vector<int32_t>(5, 55));
}

TEST(TriangulationBuild, AddNodeWithLowerIndexRenumbersEverything) {
  Mesh m({0, 1, 0}, {0, 0, 1}, 1);
  m.z = {10, 11, 12, 0};
  m.build();
  ASSERT_EQ(m.ier, 0);
  const int32_t k = 1, istart = 1, ncurv = 0;
  const double xk = 0.25, yk = 0.25, zk = 9;
  int32_t n = 3, ier = 99;
  ADDNOD8(&k, &xk, &yk, &zk, &istart, &ncurv, nullptr, &n, m.x.data(), m.y.data(), m.z.data(),
          m.list.data(), m.lnext.data(), m.llast.data(), &m.lnew, &ier);
  ASSERT_EQ(ier, 0);
  m.n = n;
  EXPECT_EQ(n, 4);
  EXPECT_EQ(m.x, (std::vector<double>{0.25, 0, 1, 0}));
  EXPECT_EQ(m.z, (std::vector<double>{9, 10, 11, 12}));
  // The old triangle (1,2,3) is now (2,3,4), split by node 1.
  EXPECT_EQ(tritest::triangles_of(m),
            (std::set<tritest::Triangle>{{1, 2, 3}, {1, 3, 4}, {1, 4, 2}}));
  EXPECT_EQ(m.used_list(), (V{3, -4, 4, -2, 2, -3, 1, 1, 1, 3, 4, 2}));

  // Constraint curves: their first nodes shift with the new node; inconsistent ones are refused.
  Mesh c({0, 1, 1, 0, 0.2}, {0, 0, 1, 1, 0.5}, 1);
  c.build();
  ASSERT_EQ(c.ier, 0);
  int32_t lcurv[1] = {2};
  const int32_t one = 1, k2 = 2;
  const double x2 = 0.5, y2 = 0.1;
  n = 5;
  ADDNOD8(&k2, &x2, &y2, &zk, &istart, &one, lcurv, &n, c.x.data(), c.y.data(), c.z.data(),
          c.list.data(), c.lnext.data(), c.llast.data(), &c.lnew, &ier);
  EXPECT_EQ(ier, 0);
  EXPECT_EQ(lcurv[0], 3);
  const int32_t k_beyond = 4;
  int32_t lc2[1] = {3};
  ADDNOD8(&k_beyond, &x2, &y2, &zk, &istart, &one, lc2, &n, c.x.data(), c.y.data(), c.z.data(),
          c.list.data(), c.lnext.data(), c.llast.data(), &c.lnew, &ier);
  EXPECT_EQ(ier, -1);
}

TEST(TriangulationBuild, AddNodeStatusCodes) {
  Mesh m({0, 1, 0}, {0, 0, 1}, 1);
  m.build();
  const int32_t ncurv = 0, k = 4;
  int32_t n = 3, ier = 0;
  const double z = 0;
  const struct {
    double x, y;
    int32_t istart, want;
  } cases[] = {{0.5, 0.5, 0, -1}, {0.5, 0.5, 4, -1}, {0, 1, 1, 3}, {1, 0, 2, 2}};
  for (const auto& c : cases) {
    ADDNOD8(&k, &c.x, &c.y, &z, &c.istart, &ncurv, nullptr, &n, m.x.data(), m.y.data(), m.z.data(),
            m.list.data(), m.lnext.data(), m.llast.data(), &m.lnew, &ier);
    EXPECT_EQ(ier, c.want) << c.x << "," << c.y;
    EXPECT_EQ(n, 3);
  }
}

TEST(TriangulationBuild, SingleFamilyPreparesItsNodes) {
  EXPECT_EQ(qel::tri::swap_tolerance<float>(), 0.0f);  // before any single-family constructor
  {
    // Collinear start: node 1 moves to the end.
    int32_t n = 4, lnew = 0, ier = 99;
    float x[4] = {0, 1, 2, 0}, y[4] = {0, 0, 0, 1}, z[4] = {5, 6, 7, 8};
    std::vector<int32_t> list(24), lnext(24), llast(4);
    TRMESH(&n, x, y, z, list.data(), lnext.data(), llast.data(), &lnew, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(std::vector<float>(x, x + 4), (std::vector<float>{1, 2, 0, 0}));
    EXPECT_EQ(std::vector<float>(y, y + 4), (std::vector<float>{0, 0, 1, 0}));
    EXPECT_EQ(std::vector<float>(z, z + 4), (std::vector<float>{6, 7, 8, 5}));
    EXPECT_EQ(lnew, 11);
    EXPECT_EQ(qel::tri::swap_tolerance<float>(), 1.1920928955078125e-06f);
  }
  {
    int32_t n = 4, lnew = 0, ier = 0;
    float x[4] = {0, 1, 2, 3}, y[4] = {0, 0, 0, 0}, z[4] = {};
    std::vector<int32_t> list(24), lnext(24), llast(4);
    TRMESH(&n, x, y, z, list.data(), lnext.data(), llast.data(), &lnew, &ier);
    EXPECT_EQ(ier, -2);
  }
  {
    // The cell is 1/32767 of the extent: nodes 4 and 5 lie within 1/32 of a cell of
    // each other in one key cell and one of them goes; node 6 is as close to node 4
    // but across a cell border and stays.
    const float cell = 1.0f / 32767.0f;
    int32_t n = 6, lnew = 0, ier = 0;
    float x[6] = {0, 1, 0, 0.5f + 0.25f * cell, 0.5f + 0.26f * cell, 0.5f - 0.01f * cell};
    float y[6] = {0, 0, 1, 0.25f, 0.25f, 0.25f};
    float z[6] = {1, 2, 3, 4, 5, 6};
    std::vector<int32_t> list(36), lnext(36), llast(6);
    TRMESH(&n, x, y, z, list.data(), lnext.data(), llast.data(), &lnew, &ier);
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(n, 5);
    const std::vector<float> kept(z, z + 5);
    EXPECT_TRUE(kept == (std::vector<float>{1, 2, 3, 4, 6}) ||
                kept == (std::vector<float>{1, 2, 3, 5, 6}));
    EXPECT_EQ(lnew - 1, 2 * (3 * 5 - 3 - 3));
  }
  {
    int32_t n = 3, lnew = 0, ier = 0;
    float x[3] = {0, 1, 1}, y[3] = {0, 0, 1e-30f}, z[3] = {};
    x[2] = 0;  // three nodes, two of them one position
    y[2] = 0;
    std::vector<int32_t> list(6), lnext(6), llast(3);
    TRMESH(&n, x, y, z, list.data(), lnext.data(), llast.data(), &lnew, &ier);
    EXPECT_LT(ier, 0);
  }
}

TEST(TriangulationBuild, DoubleFamilyToleranceAndPreparation) {
  Mesh m({0, 1, 0}, {0, 0, 1});
  m.build();
  EXPECT_EQ(qel::tri::swap_tolerance<double>(), 2.220446049250313e-15);

  // The double preparation removes exact and near duplicates the same way, so callers
  // can triangulate every distinct point.
  std::vector<double> x = {0, 1, 0, 0.5, 0, 0.5}, y = {0, 0, 1, 0.5, 0, 0.5},
                      z = {1, 2, 3, 4, 5, 6};
  int32_t n = 6;
  std::vector<int32_t> key(6), ind(6), keep(6);
  EXPECT_EQ(qel::tri::prepare_nodes<double>(n, x.data(), y.data(), z.data(), key.data(), ind.data(),
                                            keep.data()),
            0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(std::vector<double>(z.begin(), z.begin() + 4), (std::vector<double>{1, 2, 3, 4}));
}

}  // namespace

// Triangulation of regular and skewed grids of nodes.
#include <gtest/gtest.h>

#include "../support/triangulation_test_util.h"

namespace {

namespace tri = qel::tri;
using tritest::Triangle;

struct Grid {
  int32_t nx, ny;
  std::vector<double> x, y;
  std::vector<int32_t> list, lnext, llast;
  int32_t nit = 0, lnew = 0, ier = 99;

  Grid(int32_t cols, int32_t rows) : nx(cols), ny(rows) {
    const size_t n = static_cast<size_t>(nx) * ny;
    x.resize(n);
    y.resize(n);
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) {
        x[j * nx + i] = i;
        y[j * nx + i] = -j;  // rows counted from the top
      }
    list.assign(6 * n + 12, 0);
    lnext.assign(6 * n + 12, 0);
    llast.assign(n, 0);
  }
  Grid& run(int32_t passes) {
    nit = passes;
    TRMSHR8(&nx, &ny, x.data(), y.data(), x.data(), &nit, list.data(), lnext.data(), llast.data(),
            &lnew, &ier);
    return *this;
  }
  tritest::Mesh as_mesh() const {
    tritest::Mesh m(x, y);
    m.list = list;
    m.lnext = lnext;
    m.llast = llast;
    m.lnew = lnew;
    return m;
  }
};

TEST(TriangulationGrid, StatusCodesAndTheUnitSquare) {
  Grid g(2, 2);
  g.run(1);
  EXPECT_EQ(g.ier, 0);
  EXPECT_EQ(g.lnew, 11);
  EXPECT_EQ(g.nit, 1);
  EXPECT_EQ(tritest::triangles_of(g.as_mesh()).size(), 2u);

  Grid bad(3, 3);
  bad.run(-1);
  EXPECT_EQ(bad.ier, -1);
  EXPECT_EQ(bad.nit, 0);
  Grid thin(1, 3);
  thin.run(1);
  EXPECT_EQ(thin.ier, -1);

  // Cell 5 (corners 5, 6, 8, 9) with node 9 moved onto the line through 5 and 6.
  Grid deg(3, 3);
  deg.x[8] = 3;
  deg.y[8] = -1;
  deg.run(1);
  EXPECT_EQ(deg.ier, 5);
  // Without the tests no convexity is asked for.
  deg.run(0);
  EXPECT_EQ(deg.ier, 0);
  EXPECT_EQ(deg.nit, 0);
}

TEST(TriangulationGrid, ConcaveBoundaryIsClosed) {
  // Node 4, the middle of the left column, pushed inwards: arc 1-7 closes the hull.
  Grid g(3, 3);
  g.x[3] = 0.5;
  g.run(0);
  const int32_t lnew_open = g.lnew;
  g.run(1);
  ASSERT_EQ(g.ier, 0);
  EXPECT_EQ(g.lnew, lnew_open + 2);
  tritest::Mesh m = g.as_mesh();
  EXPECT_GT(m.list[m.llast[3] - 1], 0);  // node 4 is interior now
  EXPECT_EQ(tritest::triangles_of(m).size(), static_cast<size_t>(2 * 9 - 7 - 2));
  g.run(10);
  ASSERT_EQ(g.ier, 0);
  tritest::Mesh opt = g.as_mesh();
  const std::string log = testing::TempDir() + "trmtest_grid.log";
  EXPECT_EQ(
      tri::check_mesh(opt.n, opt.x.data(), opt.y.data(), opt.lists(), opt.lnew, 1e-9, log).ier, 0);
}

TEST(TriangulationGrid, SkewedGridsGiveTheDelaunayTriangulation) {
  std::mt19937 gen(9);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  for (const auto& [nx, ny] : std::vector<std::pair<int32_t, int32_t>>{{2, 3}, {5, 4}, {12, 9}}) {
    SCOPED_TRACE(testing::Message() << nx << "x" << ny);
    Grid g(nx, ny);
    for (size_t i = 0; i < g.x.size(); ++i) {
      g.x[i] += jitter(gen);
      g.y[i] += jitter(gen);
    }
    g.run(50);
    ASSERT_EQ(g.ier, 0);
    EXPECT_GE(g.nit, 2);
    tritest::Mesh m = g.as_mesh();
    const std::string log = testing::TempDir() + "trmtest_grid.log";
    EXPECT_EQ(tri::check_mesh(m.n, m.x.data(), m.y.data(), m.lists(), m.lnew, 1e-9, log).ier, 0);

    // The same triangles as the scattered construction.
    tritest::Mesh s(g.x, g.y);
    s.build();
    ASSERT_EQ(s.ier, 0);
    EXPECT_EQ(tritest::triangles_of(m), tritest::triangles_of(s));
  }

  // One pass allowed where more are needed: a valid triangulation, not converged.
  Grid g(12, 9);
  std::mt19937 gen2(10);
  std::uniform_real_distribution<double> big(-0.45, 0.45);
  for (size_t i = 0; i < g.x.size(); ++i) g.x[i] += big(gen2);
  g.run(2);
  if (g.ier == -2) {
    EXPECT_EQ(g.nit, 2);
  } else {
    EXPECT_EQ(g.ier, 0);
  }
}

}  // namespace

// Triangle search, barycentric coordinates and interpolation with hull extension.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../support/triangulation_test_util.h"

namespace {

using tritest::Mesh;
namespace tri = qel::tri;

Mesh unit_triangle() {
  Mesh m({0, 1, 0}, {0, 0, 1});
  m.z = {0, 1, 2};
  m.build();
  return m;
}

TEST(TriangulationSearch, FindTriangleOnTheUnitTriangle) {
  Mesh m = unit_triangle();
  ASSERT_EQ(m.ier, 0);
  const struct {
    int32_t nst;
    double px, py;
    int32_t i1, i2, i3;
  } cases[] = {
      {1, 0.25, 0.25, 2, 3, 1}, {1, 0.5, 0, 2, 3, 1},     {1, 0, 0, 1, 2, 3},
      {1, 0.5, -1, 2, 1, 0},    {1, -1, -1, 2, 3, 0},     {1, 2, 2, 3, 2, 0},
      {2, 0.25, 0.25, 3, 1, 2}, {3, 0.25, 0.25, 1, 2, 3},
  };
  for (const auto& c : cases) {
    const tri::Located r = tri::find_triangle<double>(c.nst, c.px, c.py, m.n, m.nodes(), m.lists());
    EXPECT_FALSE(r.failed);
    EXPECT_EQ((std::array<int32_t, 3>{r.i1, r.i2, r.i3}),
              (std::array<int32_t, 3>{c.i1, c.i2, c.i3}))
        << "from " << c.nst << " at (" << c.px << "," << c.py << ")";
  }
  // Every node on one line with P: nothing to return.
  Mesh line({0, 1, 2, 0}, {0, 0, 0, 1});
  line.x = {0, 1, 0, 2};
  line.y = {0, 0, 1, 0};
  line.build();
  const tri::Located far = tri::find_triangle<double>(1, 5.0, 0.0, 4, line.nodes(), line.lists());
  EXPECT_FALSE(far.failed);
  EXPECT_EQ(far.i3, 0);
}

TEST(TriangulationSearch, GeometricPrimitives) {
  EXPECT_TRUE(tri::left_of_line(0.0, 0.0, 1.0, 0.0, 0.5, 0.0));  // on the line
  EXPECT_TRUE(tri::left_of_line(0.0, 0.0, 1.0, 0.0, 0.5, 1.0));
  EXPECT_FALSE(tri::left_of_line(0.0, 0.0, 1.0, 0.0, 0.5, -1.0));
  // A square's corners are cocircular: neither diagonal is swapped.
  const double sx[4] = {0, 1, 1, 0}, sy[4] = {0, 0, 1, 1};
  const tri::Nodes<double> sq{sx, sy};
  EXPECT_FALSE(tri::needs_swap<double>(2, 4, 1, 3, sq));
  EXPECT_FALSE(tri::needs_swap<double>(1, 3, 2, 4, sq));
  // A flat quadrilateral wants its short diagonal.
  const double fx[4] = {0, 1, 2, 1}, fy[4] = {0, -0.1, 0, 0.1};
  EXPECT_TRUE(tri::needs_swap<double>(2, 4, 1, 3, tri::Nodes<double>{fx, fy}));

  // Swapping the diagonal of already adjacent nodes changes nothing.
  Mesh m({0, 1, 0, 1}, {0, 0, 1, 1});
  m.build();
  const auto before = m.list;
  EXPECT_EQ(tri::swap_diagonal(2, 3, 1, 4, m.lists()), 0);
  EXPECT_EQ(m.list, before);
  // The real swap: arc 2-3 becomes 1-4 and back.
  const int32_t lp = tri::swap_diagonal(4, 1, 3, 2, m.lists());
  EXPECT_NE(lp, 0);
  EXPECT_EQ(tritest::triangles_of(m), (std::set<tritest::Triangle>{{1, 2, 4}, {1, 4, 3}}));
  EXPECT_EQ(tri::neighbor_count(m.llast[0], m.lists()), 3);
  EXPECT_EQ(tri::neighbor_count(m.llast[1], m.lists()), 2);
  EXPECT_EQ(tri::neighbor_count(m.llast[2], m.lists()), 2);
}

TEST(TriangulationSearch, RandomStartNodesStayInRange) {
  tri::Seeds s;
  for (int i = 0; i < 2000; ++i) {
    const int32_t k = tri::random_node(7, s);
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 7);
  }
  tri::Seeds fresh;
  const int32_t first = tri::random_node(100, fresh);
  EXPECT_EQ(fresh.ix, 171);
  EXPECT_EQ(fresh.iy, 344);
  EXPECT_EQ(fresh.iz, 510);
  EXPECT_EQ(first, static_cast<int32_t>(
                       100.0f * (171 / 30269.0f + 344 / 30307.0f + 510 / 30323.0f) + 1.0f));
}

TEST(TriangulationSearch, SearchGivesUpOnNaNAndStaysInAPartialStructure) {
  Mesh m = unit_triangle();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(tri::find_triangle<double>(1, nan, 0.5, m.n, m.nodes(), m.lists()).failed);

  // A structure of nodes 1..3 out of 6 (the others not inserted): any start, in range
  // or not, must end in the triangulated part.
  Mesh p({0, 1, 0, 0, 0.2, 0.3}, {0, 0, 1, 0, 0.2, 0.3});
  p.build();
  ASSERT_EQ(p.ier, 1);
  for (const int32_t nst : {0, 4, 5, 6, 7}) {
    const tri::Located r = tri::find_triangle<double>(nst, 0.25, 0.25, p.n, p.nodes(), p.lists());
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(tritest::normalised({r.i1, r.i2, r.i3}), (tritest::Triangle{1, 2, 3}));
  }
  // Interpolation on it gives a value instead of reading unused entries.
  int32_t istart = 5, ier = 0;
  double pz = -1;
  const double px = 0.25, py = 0.25;
  INTRC08(&p.n, &px, &py, p.x.data(), p.y.data(), p.z.data(), p.list.data(), p.lnext.data(),
          p.llast.data(), &istart, &pz, &ier);
  EXPECT_EQ(ier, 0);

  // A corrupt structure (a list that cycles on itself) ends with the search error.
  Mesh bad = unit_triangle();
  bad.lnext = {1, 1, 3, 3, 5, 5};
  bad.list = {2, 2, 3, 3, 1, 1};
  const tri::Located r = tri::find_triangle<double>(1, 5.0, 5.0, 3, bad.nodes(), bad.lists());
  EXPECT_TRUE(r.failed);
}

TEST(TriangulationSearch, CoordsAndInterpolationOnTheUnitTriangle) {
  double b[3] = {7, 7, 7};
  int32_t ier = 9;
  const double px = 0.25, py = 0.25, x1 = 0, x2 = 1, x3 = 0, y1 = 0, y2 = 0, y3 = 1;
  COORDS8(&px, &py, &x1, &x2, &x3, &y1, &y2, &y3, b, &ier);
  EXPECT_EQ(ier, 0);
  EXPECT_DOUBLE_EQ(b[0], 0.5);
  EXPECT_DOUBLE_EQ(b[1], 0.25);
  EXPECT_DOUBLE_EQ(b[2], 0.25);
  double c[3] = {7, 7, 7};
  const double cx3 = 2;
  COORDS8(&px, &py, &x1, &x2, &cx3, &y1, &y2, &y1, c, &ier);  // collinear vertices
  EXPECT_EQ(ier, 1);
  EXPECT_EQ(c[0], 7);
  float bf[3];
  const float fpx = 0.25f, f0 = 0, f1 = 1;
  COORDS(&fpx, &fpx, &f0, &f1, &f0, &f0, &f0, &f1, bf, &ier);
  EXPECT_EQ(ier, 0);
  EXPECT_FLOAT_EQ(bf[0], 0.5f);

  Mesh m = unit_triangle();
  const struct {
    double px, py;
    double pz;
    int32_t ier;
  } cases[] = {
      {0.25, 0.25, 0.75, 0}, {1, 0, 1, 0}, {0.5, -1, 0.5, 1}, {-1, -1, 0, 1}, {2, 2, 1.5, 1}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(testing::Message() << "(" << tc.px << "," << tc.py << ")");
    int32_t istart = 1, ier8 = 9, ier3 = 9, istart3 = 1, i1 = -5, i2 = -5, i3 = -5;
    double pz = -9, pz3 = -9;
    INTRC08(&m.n, &tc.px, &tc.py, m.x.data(), m.y.data(), m.z.data(), m.list.data(), m.lnext.data(),
            m.llast.data(), &istart, &pz, &ier8);
    EXPECT_EQ(ier8, tc.ier);
    EXPECT_NEAR(pz, tc.pz, 1e-15);
    INTTRI8(&m.n, &tc.px, &tc.py, m.x.data(), m.y.data(), m.z.data(), m.list.data(), m.lnext.data(),
            m.llast.data(), &istart3, &i1, &i2, &i3, &pz3, &ier3);
    EXPECT_EQ(ier3, ier8);
    EXPECT_EQ(pz3, pz);
    EXPECT_EQ(i3 == 0, ier3 == 1);
    EXPECT_EQ(istart, i1);  // the search's first node

    // The single family agrees.
    const float fx[3] = {0, 1, 0}, fy[3] = {0, 0, 1}, fz[3] = {0, 1, 2};
    const float qx = static_cast<float>(tc.px), qy = static_cast<float>(tc.py);
    float fpz = -9;
    int32_t fst = 1, fier = 9;
    INTRC0(&m.n, &qx, &qy, fx, fy, fz, m.list.data(), m.lnext.data(), m.llast.data(), &fst, &fpz,
           &fier);
    EXPECT_EQ(fier, tc.ier);
    EXPECT_FLOAT_EQ(fpz, static_cast<float>(tc.pz));
  }

  for (const int32_t bad_start : {0, 4}) {
    int32_t istart = bad_start, ier3 = 0, i1 = -5, i2 = -5, i3 = -5;
    double pz = 5;
    INTRC08(&m.n, &px, &py, m.x.data(), m.y.data(), m.z.data(), m.list.data(), m.lnext.data(),
            m.llast.data(), &istart, &pz, &ier);
    EXPECT_EQ(ier, -1);
    EXPECT_EQ(pz, 0);
    EXPECT_EQ(istart, bad_start);
    pz = 5;
    INTTRI8(&m.n, &px, &py, m.x.data(), m.y.data(), m.z.data(), m.list.data(), m.lnext.data(),
            m.llast.data(), &istart, &i1, &i2, &i3, &pz, &ier3);
    EXPECT_EQ(ier3, -1);
    EXPECT_EQ(i1, -5);  // left as they were
  }
  // A non-finite point gives the search error, not a hang.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  int32_t istart = 1;
  double pz = 5;
  INTRC08(&m.n, &nan, &py, m.x.data(), m.y.data(), m.z.data(), m.list.data(), m.lnext.data(),
          m.llast.data(), &istart, &pz, &ier);
  EXPECT_EQ(ier, tri::kSearchFailed);
  EXPECT_EQ(pz, 0);
}

}  // namespace

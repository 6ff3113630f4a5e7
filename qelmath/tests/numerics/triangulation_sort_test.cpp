// Index sorts and reordering, the circumcircle, block shift, smooth lengths and the
// triangulation checker with its log.
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <random>
#include <sstream>

#include "../support/triangulation_test_util.h"

namespace {

namespace tri = qel::tri;
using V = std::vector<int32_t>;

TEST(TriangulationSort, ReorderByTheFirstArray) {
  std::vector<double> a = {3, 1, 2, 5, 4}, b = {30, 10, 20, 50, 40}, c = {7, 8, 9, 10, 11};
  V ind(5);
  const int32_t n = 5, two = 2, zero = 0;
  REORDR8(&n, &two, a.data(), b.data(), c.data(), ind.data());
  EXPECT_EQ(ind, (V{2, 3, 1, 5, 4}));
  EXPECT_EQ(a, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(b, (std::vector<double>{10, 20, 30, 40, 50}));
  EXPECT_EQ(c, (std::vector<double>{7, 8, 9, 10, 11}));

  std::vector<double> a0 = {3, 1, 2}, b0 = {1, 2, 3};
  const int32_t three = 3;
  REORDR8(&three, &zero, a0.data(), b0.data(), b0.data(), ind.data());
  EXPECT_EQ(a0, (std::vector<double>{3, 1, 2}));
  EXPECT_EQ(V(ind.begin(), ind.begin() + 3), (V{2, 3, 1}));

  std::vector<float> fa = {3, 1, 2, 5, 4}, fb = {30, 10, 20, 50, 40}, fc = {1, 2, 3, 4, 5};
  REORDR(&n, &three, fa.data(), fb.data(), fc.data(), ind.data());
  EXPECT_EQ(fa, (std::vector<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(fb, (std::vector<float>{10, 20, 30, 40, 50}));
  EXPECT_EQ(fc, (std::vector<float>{2, 3, 1, 5, 4}));

  const int32_t one = 1;
  double single = 4;
  ind[0] = 0;
  REORDR8(&one, &two, &single, &single, &single, ind.data());
  EXPECT_EQ(ind[0], 1);
}

// Both sorts on random keys with many ties, and on runs that defeat naive pivots.
TEST(TriangulationSort, SortsOrderEveryInput) {
  std::mt19937 gen(5);
  std::vector<std::vector<double>> inputs = {std::vector<double>(20, 1.0), {2, 1}, {1}};
  for (const int size : {13, 100, 1000, 5000}) {
    std::vector<double> v(size);
    std::uniform_int_distribution<int> few(0, 9);
    for (double& d : v) d = few(gen);
    inputs.push_back(v);
    std::iota(v.begin(), v.end(), 0.0);
    inputs.push_back(v);
    std::reverse(v.begin(), v.end());
    inputs.push_back(v);
  }
  for (const auto& keys : inputs) {
    const int32_t n = static_cast<int32_t>(keys.size());
    SCOPED_TRACE(n);
    const std::vector<float> fkeys(keys.begin(), keys.end());
    std::vector<int32_t> ikeys(keys.begin(), keys.end());
    V a(n), b(n), c(n), d(n);
    tri::sort_index_middle(n, keys.data(), a.data());
    tri::sort_index_singleton<float>(n, fkeys.data(), b.data());
    tri::sort_index_singleton<int32_t>(n, ikeys.data(), c.data());
    tri::sort_index_singleton<double>(n, keys.data(), d.data());
    for (const V* ind : {&a, &b, &c, &d}) {
      V seen(*ind);
      std::sort(seen.begin(), seen.end());
      V all(n);
      std::iota(all.begin(), all.end(), 1);
      ASSERT_EQ(seen, all);  // a permutation
      for (int32_t i = 1; i < n; ++i) ASSERT_LE(keys[(*ind)[i - 1] - 1], keys[(*ind)[i] - 1]);
    }
    tri::permute_by_index<int32_t>(n, c.data(), ikeys.data());
    EXPECT_TRUE(std::is_sorted(ikeys.begin(), ikeys.end()));
    EXPECT_TRUE(std::all_of(c.begin(), c.end(), [](int32_t i) { return i > 0; }));
  }
}

TEST(TriangulationSort, SmallHelpers) {
  int32_t arr[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  tri::shift_block(2, 4, 2, arr);  // overlapping move up
  EXPECT_EQ(V(arr, arr + 8), (V{1, 2, 3, 2, 3, 4, 7, 8}));
  tri::shift_block(4, 6, -3, arr);  // overlapping move down
  EXPECT_EQ(V(arr, arr + 8), (V{2, 3, 4, 2, 3, 4, 7, 8}));
  tri::shift_block(5, 4, 1, arr);
  tri::shift_block(1, 8, 0, arr);
  EXPECT_EQ(V(arr, arr + 8), (V{2, 3, 4, 2, 3, 4, 7, 8}));

  tri::Circle c;
  tri::circumcircle(0, 0, 1, 0, 0, 1, true, c);
  EXPECT_DOUBLE_EQ(c.sa, 0.5);
  EXPECT_DOUBLE_EQ(c.xc, 0.5);
  EXPECT_DOUBLE_EQ(c.yc, 0.5);
  EXPECT_DOUBLE_EQ(c.cr, std::sqrt(0.5));
  tri::circumcircle(0, 0, 1, 0, 0.5, std::sqrt(0.75), true, c);
  EXPECT_NEAR(c.ar, 0.5, 1e-15);  // equilateral
  tri::Circle flat{9, 9, 9, 9, 9};
  tri::circumcircle(0, 0, 1, 1, 2, 2, true, flat);
  EXPECT_EQ(flat.sa, 0);
  EXPECT_EQ(flat.ar, 0);
  EXPECT_EQ(flat.xc, 9);

  const struct {
    int32_t n, want;
  } lengths[] = {{17, 21}, {37, 39}, {11, 11},     {98, 98},     {97, 99},
                 {1, 1},   {2, 2},   {1000, 1000}, {1021, 1029}, {2147483646, 2147483647}};
  for (const auto& l : lengths) EXPECT_EQ(tri::smooth_length(l.n), l.want) << l.n;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TriangulationSort, CheckerFindsFaultsAndLogsThem) {
  std::vector<double> x, y;
  tritest::random_points(60, 11u, x, y);
  tritest::Mesh m(x, y);
  m.build();
  ASSERT_EQ(m.ier, 0);
  const std::string log = testing::TempDir() + "trmtest_check.log";
  EXPECT_EQ(tri::check_mesh(m.n, m.x.data(), m.y.data(), m.lists(), m.lnew, 0, log).ier, 0);
  EXPECT_EQ(read_file(log), "");

  // Move one node onto the centre of a triangle's circumcircle without rebuilding.
  const auto tris = tritest::triangles_of(m);
  const tritest::Triangle t = *tris.begin();
  tri::Circle c;
  tri::circumcircle(m.x[t[0] - 1], m.y[t[0] - 1], m.x[t[1] - 1], m.y[t[1] - 1], m.x[t[2] - 1],
                    m.y[t[2] - 1], false, c);
  int32_t other = 1;
  while (other == t[0] || other == t[1] || other == t[2]) ++other;
  std::vector<double> mx = m.x, my = m.y;
  mx[other - 1] = c.xc;
  my[other - 1] = c.yc;
  EXPECT_EQ(tri::check_mesh(m.n, mx.data(), my.data(), m.lists(), m.lnew, 0, log).ier, 5);
  EXPECT_NE(read_file(log).find("CIRCUMCIRCLES CONTAIN NODES IN THEIR INTERIORS ***"),
            std::string::npos);

  // Three nodes, then damaged lists.
  tritest::Mesh t3({0, 1, 0}, {0, 0, 1});
  t3.build();
  EXPECT_EQ(tri::check_mesh(2, t3.x.data(), t3.y.data(), t3.lists(), t3.lnew, 0, log).ier, 4);
  EXPECT_EQ(read_file(log),
            "\n\n     *** TRMTST -- INCONSISTENT PARAMETERS ***\n"
            "                   N =     2 NODES            LNEW =    7\n"
            "                   NB =     0 BOUNDARY NODES\n"
            "                   NT =     0 TRIANGLES\n"
            "                   NA =     0 ARCS\n\n");
  t3.list[0] = 5;
  EXPECT_EQ(tri::check_mesh(3, t3.x.data(), t3.y.data(), t3.lists(), t3.lnew, 0, log).ier, 2);
  EXPECT_EQ(read_file(log),
            "\n\n     *** TRMTST -- LIST(LP) =    5, FOR LP =    1,\n"
            "                   IS NOT A VALID NEIGHBOR OF     1 ***\n\n");
  t3.list[0] = 2;
  t3.llast[1] = 9;
  EXPECT_EQ(tri::check_mesh(3, t3.x.data(), t3.y.data(), t3.lists(), t3.lnew, 0, log).ier, 3);
  EXPECT_EQ(read_file(log),
            "\n\n     *** TRMTST -- LP =    9 IS NOT IN THE RANGE 1 TO LNEW-1 FOR LNEW =     7\n"
            "                   LP POINTS TO A NEIGHBOR OF     2 ***\n\n");
}

}  // namespace

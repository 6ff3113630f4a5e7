// Start values for the empty (0.0) nodes of a minimum-curvature grid.
#include <gtest/gtest.h>

#include <vector>

#include "../support/minc_test_util.h"

namespace {

TEST(MincFill, LineGaps) {
  struct Case {
    const char* name;
    std::vector<float> in, out;
  };
  const Case cases[] = {
      {"leading zeros take the first value", {0, 0, 4, 6}, {4, 4, 4, 6}},
      {"inner gap is interpolated", {1, 0, 0, 4}, {1, 2, 3, 4}},
      {"trailing gap takes the last value", {2, 5, 0, 0}, {2, 5, 5, 5}},
      {"negative zero is empty", {3, -0.0f, 5}, {3, 4, 5}},
      {"all empty stays empty", {0, 0, 0}, {0, 0, 0}},
      {"several gaps", {0, 1, 0, 3, 0, 0, 0, 7, 0}, {1, 1, 2, 3, 4, 5, 6, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> line = c.in;
    qel::minc::fill_line_gaps(line);
    EXPECT_EQ(line, c.out);
  }
}

TEST(MincFill, NothingEmptyNeedsNoStorage) {
  std::vector<float> g(25, 1.5f);
  g[7] = -2.0f;
  const std::vector<float> before = g;
  minc_test::BudgetScope budget(0);
  EXPECT_EQ(qel::minc::fill_empty_nodes(5, 5, g.data()), 0);
  EXPECT_EQ(g, before);
}

TEST(MincFill, NoStorageIsAFailureAndTouchesNothing) {
  // A fill that cannot run must not report success: its holes would be taken for data.
  std::vector<float> g(100, 0.0f);
  g[55] = 3.0f;
  const std::vector<float> before = g;
  minc_test::BudgetScope budget(0);
  EXPECT_LT(qel::minc::fill_empty_nodes(10, 10, g.data()), 0);
  EXPECT_EQ(g, before);
}

TEST(MincFill, AllEmptyFails) {
  std::vector<float> g(400, 0.0f);
  g[3] = -0.0f;
  EXPECT_EQ(qel::minc::fill_empty_nodes(20, 20, g.data()), -1010);
  for (const float v : g) EXPECT_EQ(v, 0.0f);
}

TEST(MincFill, OneValueSpreadsEverywhere) {
  for (const auto& [nx, ny] :
       {std::pair{20, 20}, std::pair{8, 8}, std::pair{31, 9}, std::pair{3, 40}}) {
    SCOPED_TRACE(nx * 100 + ny);
    std::vector<float> g(static_cast<size_t>(nx * ny), 0.0f);
    g[static_cast<size_t>((ny / 2) * nx + nx / 3)] = 2.5f;
    EXPECT_EQ(qel::minc::fill_empty_nodes(nx, ny, g.data()), 0);
    for (const float v : g) EXPECT_EQ(v, 2.5f);
  }
}

TEST(MincFill, SmallGridFillsByColumnsThenTheMean) {
  // 8 x 8 skips the window and row stages: columns interpolate, empty columns take the
  // mean of all values.
  std::vector<float> g(64, 0.0f);
  const auto at = [](int i, int j) { return static_cast<size_t>((j - 1) * 8 + i - 1); };
  g[at(1, 1)] = 1.0f;
  g[at(1, 8)] = 8.0f;
  g[at(3, 4)] = 5.0f;
  ASSERT_EQ(qel::minc::fill_empty_nodes(8, 8, g.data()), 0);
  for (int j = 1; j <= 8; ++j) {
    EXPECT_FLOAT_EQ(g[at(1, j)], static_cast<float>(j));
    EXPECT_EQ(g[at(3, j)], 5.0f);
    // Mean of column 1 (36) and column 3 (40) over 16 nodes.
    EXPECT_FLOAT_EQ(g[at(2, j)], 4.75f);
  }
}

TEST(MincFill, WindowMeansBeforeLineFills) {
  // 9 x 9 with a value either side of an empty centre: the 3 x 3 window holds both, so
  // the centre takes their mean rather than a column or row interpolation.
  std::vector<float> g(81, 0.0f);
  const auto at = [](int i, int j) { return static_cast<size_t>((j - 1) * 9 + i - 1); };
  g[at(4, 5)] = 2.0f;
  g[at(6, 5)] = 6.0f;
  g[at(5, 1)] = 100.0f;
  ASSERT_EQ(qel::minc::fill_empty_nodes(9, 9, g.data()), 0);
  EXPECT_FLOAT_EQ(g[at(5, 5)], 4.0f);
  EXPECT_EQ(g[at(5, 1)], 100.0f);
  for (const float v : g) EXPECT_NE(v, 0.0f);
}

}  // namespace

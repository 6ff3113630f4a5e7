// Dummy fill by relaxation: the fill value, the front advancing one cell a sweep, the
// sweep limit and the values each sweep reads.
#include <gtest/gtest.h>

#include <vector>

#include "common/work_memory.h"
#include "gridops/relax_fill.h"
#include "../support/gridresample_test_util.h"

#include "../support/grid_dummy_test_value.h"

namespace {

using grid_dummy_test::D;

// 3 rows x kStripWidth columns: column 1 valid (10), every other cell a dummy.
constexpr int kStripWidth = 16;
std::vector<float> corridor() {
  std::vector<float> g(3 * kStripWidth, D);
  for (int r = 0; r < 3; ++r) g[static_cast<size_t>(r * kStripWidth + 1)] = 10.0f;
  return g;
}

// Middle-row cells the sweeps have changed from the fill value 0.
int reached(const std::vector<float>& g) {
  int n = 0;
  for (int c = 2; c < kStripWidth; ++c) n += g[static_cast<size_t>(kStripWidth + c)] != 0.0f;
  return n;
}

TEST(RelaxFill, SweepsAdvanceOneCellUntilTheLimitOrTheTolerance) {
  struct Case {
    int32_t factor;
    float tolerance;
    int sweeps;
  };
  const Case cases[] = {
      {1, -1.0f, 5}, {2, -1.0f, 9}, {0, -1.0f, 1}, {-3, -1.0f, 1}, {2, 1.0E9f, 1}};
  for (const Case& c : cases) {
    auto g = corridor();
    ASSERT_EQ(qel::relax_fill_dummies(kStripWidth, 3, g, c.factor, 0.0f, c.tolerance), 0);
    EXPECT_EQ(reached(g), c.sweeps) << c.factor << " " << c.tolerance;
    // The outer rows and columns keep the fill value.
    for (int col = 2; col < kStripWidth; ++col) {
      EXPECT_EQ(g[static_cast<size_t>(col)], 0.0f);
      EXPECT_EQ(g[static_cast<size_t>(2 * kStripWidth + col)], 0.0f);
    }
  }
}

TEST(RelaxFill, EachSweepReadsTheValuesFromBeforeIt) {
  // One sweep: cell (2, 1) sees the valid 10s at (1, 0), (1, 1), (1, 2) and the fill 0
  // elsewhere: m = (20 * 0.5 + 10) / 6, v = 0 + 0.5 m.
  auto g = corridor();
  ASSERT_EQ(qel::relax_fill_dummies(kStripWidth, 3, g, 0, 0.0f, -1.0f), 0);
  EXPECT_FLOAT_EQ(g[kStripWidth + 2], 0.5f * (20.0f * 0.5f + 10.0f) / 6.0f);

  // Two interior rows, symmetric: had the upper row seen the lower row's new value, the
  // two would differ.
  std::vector<float> h(5 * 4, D);
  for (int r = 0; r < 4; ++r) h[static_cast<size_t>(r * 5 + 1)] = 6.0f;
  ASSERT_EQ(qel::relax_fill_dummies(5, 4, h, 0, 0.0f, -1.0f), 0);
  EXPECT_FLOAT_EQ(h[1 * 5 + 2], 0.5f * (12.0f * 0.5f + 6.0f) / 6.0f);
  EXPECT_FLOAT_EQ(h[2 * 5 + 2], h[1 * 5 + 2]);
}

TEST(RelaxFill, GridsWithNothingToRelax) {
  // No dummies: unchanged.
  std::vector<float> full{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  auto g = full;
  ASSERT_EQ(qel::relax_fill_dummies(4, 3, g, 3, 0.0f, 0.0f), 0);
  EXPECT_EQ(g, full);
  // Fewer than three columns: the dummies take the fill value only.
  std::vector<float> narrow{1, D, D, 4, D, 6};
  ASSERT_EQ(qel::relax_fill_dummies(2, 3, narrow, 3, -7.0f, -1.0f), 0);
  EXPECT_EQ(narrow, (std::vector<float>{1, -7, -7, 4, -7, 6}));
  // No memory for the cell states: refused, the grid as it was.
  auto c = corridor();
  {
    resample_test::Budget none(0);
    EXPECT_EQ(qel::relax_fill_dummies(kStripWidth, 3, c, 1, 0.0f, -1.0f), -1);
  }
  EXPECT_EQ(c, corridor());
  // A grid shorter than its sizes is refused.
  EXPECT_EQ(qel::relax_fill_dummies(kStripWidth, 4, c, 1, 0.0f, -1.0f), -1);
}

}  // namespace

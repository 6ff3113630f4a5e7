// The arithmetic of the TEM merge: the taper weights and the blend of two gains, the
// signed logarithm, the standard error and the merge range on the merge windows.
#include "import/em_averaging/em_decay_merge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvex::import {
namespace {

TEST(EmDecayMergeTest, TaperWeights) {
  struct Case {
    int32_t window, centre, taper;
    double weight;
  };
  const std::vector<Case> cases = {
      {10, 15, 5, 1.0},
      {11, 15, 5, 0.756},
      {14, 15, 5, 0.504},
      {15, 15, 5, 0.5},
      {16, 15, 5, 0.496},
      {19, 15, 5, 0.244},
      {20, 15, 5, 0.0},
      {1, 15, 5, 1.0},
      {30, 15, 5, 0.0},
      {14, 15, 0, 1.0},
      {15, 15, 0, 0.5},
      {16, 15, 0, 0.0},
      // A one-window merge set lowers the centre to 0: the weight still comes from the
      // cubic, never from a window that does not exist.
      {1, 0, 5, 0.496},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window) + " about " + std::to_string(c.centre) + " over " +
                 std::to_string(c.taper));
    EXPECT_NEAR(taper_weight(c.window, c.centre, c.taper), c.weight, 1e-12);
  }
}

TEST(EmDecayMergeTest, BlendTakesWhatEachGainHas) {
  // Windows 1..5, centre 3, taper 2: weights 1, 0.5625, 0.5, 0.4375, 0.
  std::vector<double> a = {10, kMissingDecay, 10, 10, 10};
  const std::vector<double> b = {20, 20, kMissingDecay, 20, 20};
  taper_gain_into(a, b, 3, 2);
  EXPECT_DOUBLE_EQ(a[0], 10);  // the lower gain alone before the taper
  EXPECT_DOUBLE_EQ(a[1], 20);  // missing in a: b unchanged
  EXPECT_DOUBLE_EQ(a[2], 10);  // missing in b: a unchanged
  EXPECT_DOUBLE_EQ(a[3], 0.4375 * 10 + 0.5625 * 20);
  EXPECT_DOUBLE_EQ(a[4], 20);
  std::vector<double> both_missing = {kMissingDecay};
  taper_gain_into(both_missing, std::vector<double>{-5e31}, 1, 0);
  EXPECT_EQ(both_missing[0], kMissingDecay);
}

TEST(EmDecayMergeTest, SignedLogRoundTrips) {
  struct Case {
    double value, log;
  };
  const std::vector<Case> cases = {{0.5, 0.5}, {-0.25, -0.25},   {1, 1},
                                   {-1, -1},   {10, 2},          {1000, 4},
                                   {-10, -2},  {-0.001, -0.001}, {2.5e-7, 2.5e-7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_NEAR(signed_log(c.value), c.log, 1e-12);
    EXPECT_NEAR(inverse_signed_log(c.log), c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
  }
}

TEST(EmDecayMergeTest, StandardErrorOfTheMean) {
  struct Case {
    std::vector<double> values;
    double expected;
  };
  const std::vector<Case> cases = {
      {{}, 0},
      {{4}, 0},                         // one value: no spread to speak of
      {{3, 3, 3}, 0},                   // no variance
      {{1, 2, 3}, 1 / std::sqrt(3.0)},  // s = 1, m = 3
      {{2, 4, kMissingDecay}, 1},       // the missing value does not count
      {{1e6 + 1, 1e6 + 2, 1e6 + 3}, 1 / std::sqrt(3.0)},
  };
  for (const Case& c : cases) {
    StandardErrorSums sums;
    for (double v : c.values) sums.add(v);
    EXPECT_NEAR(sums.standard_error(), c.expected, 1e-6);
  }
}

TEST(EmDecayMergeTest, MergeRangeAndLoweredCentre) {
  EmMergeWindowSet set;
  set.ID = 7;
  set.NumWindows = 30;
  for (int i = 1; i <= 30; ++i) {
    set.Windows.push_back(static_cast<float>(i * 2));
    set.Widths.push_back(static_cast<float>(i) / 2);
  }
  const auto c = [&](int i) { return static_cast<double>(set.Windows[i - 1]); };
  const auto w = [&](int i) { return static_cast<double>(set.Widths[i - 1]); };
  struct Case {
    int32_t centre, taper, lowered, first, last;
  };
  const std::vector<Case> cases = {
      {15, 5, 15, 10, 20}, {40, 5, 15, 10, 20}, {3, 5, 3, 1, 8},
      {28, 5, 28, 23, 30}, {25, 5, 25, 20, 30}, {15, 0, 15, 15, 15},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.centre);
    int32_t setting = k.centre;
    const auto m = merge_range(set, setting, k.taper);
    ASSERT_TRUE(m);
    EXPECT_EQ(setting, k.lowered);
    EXPECT_DOUBLE_EQ(m->centre_time, c(k.lowered));
    EXPECT_DOUBLE_EQ(m->taper_start, c(k.first) - w(k.first) / 2);
    EXPECT_DOUBLE_EQ(m->taper_end, c(k.last) + w(k.last) / 2);
  }
  // Halves go to the even neighbour: 5 windows give 2, 7 give 4.
  for (auto [windows, lowered] : {std::pair{5, 2}, std::pair{7, 4}, std::pair{1, 0}}) {
    set.NumWindows = windows;
    int32_t setting = 40;
    ASSERT_TRUE(merge_range(set, setting, 5));
    EXPECT_EQ(setting, lowered) << windows;
  }
  int32_t off = 0;
  EXPECT_FALSE(merge_range(set, off, 5));
}

}  // namespace
}  // namespace orvex::import

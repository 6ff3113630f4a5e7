#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "modelling/rhoplus/array_utilities.h"
#include "modelling/rhoplus/continued_fraction.h"
#include "modelling/rhoplus/text_search.h"

namespace {

namespace rp = qel::rhoplus;

TEST(RhoPlusUtilities, MonotonicFindsTheFirstBreak) {
  struct Case {
    std::vector<double> x;
    int32_t expected;
  };
  for (const Case& c : std::vector<Case>{{{1, 2, 2}, 3},
                                         {{3, 2, 1}, 0},
                                         {{1, 3, 2}, 3},
                                         {{5}, 0},
                                         {{}, 0},
                                         {{1, 2, 3, 4, 0}, 5},
                                         {{4, 4}, 2}}) {
    EXPECT_EQ(rp::MONOTONIC(c.x), c.expected) << ::testing::PrintToString(c.x);
  }
}

TEST(RhoPlusUtilities, CombSortGapsAndOrder) {
  std::vector<int32_t> gaps;
  for (int32_t g = 10; g > 1;) gaps.push_back(g = rp::next_comb_gap(g));
  EXPECT_EQ(gaps, (std::vector<int32_t>{7, 5, 3, 2, 1}));
  EXPECT_EQ(rp::next_comb_gap(14), 11);  // 10 becomes 11
  EXPECT_EQ(rp::next_comb_gap(12), 11);  // 9 becomes 11

  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-5.0, 5.0);
  for (size_t n : {0u, 1u, 2u, 10u, 13u, 101u, 450u}) {
    std::vector<double> x(n);
    for (double& v : x) v = std::round(u(rng) * 4.0) / 4.0;  // with repeats
    std::vector<double> expected = x;
    std::sort(expected.begin(), expected.end());
    rp::COMBSORT(x);
    EXPECT_EQ(x, expected) << n;
  }
}

TEST(RhoPlusUtilities, RangeOverPositiveWeights) {
  double lo = 0, hi = 0;
  rp::RANGE(std::vector<double>{4, -2, 9, 7}, std::vector<double>{1, 0, 0.5, 2}, lo, hi);
  EXPECT_EQ(lo, 4.0);
  EXPECT_EQ(hi, 9.0);
  rp::RANGE(std::vector<double>{4, -2, 9}, std::vector<double>{0, 0, -1}, lo, hi);
  EXPECT_EQ(lo, 4.0);
  EXPECT_EQ(hi, 4.0);
}

TEST(RhoPlusUtilities, SumsIndexSortAndProduct) {
  EXPECT_EQ(rp::SUMARR(std::vector<double>{1.5, 2.5, -1}), 3.0);
  EXPECT_EQ(rp::SUMARR({}), 0.0);

  const std::vector<int32_t> keys = {30, 10, 20, 10, 50, 40, 0};
  std::vector<int32_t> idx(keys.size());
  rp::INDEXI(keys, idx);
  std::vector<int32_t> sorted_keys;
  for (int32_t i : idx) sorted_keys.push_back(keys[static_cast<size_t>(i - 1)]);
  EXPECT_TRUE(std::is_sorted(sorted_keys.begin(), sorted_keys.end()));
  std::vector<int32_t> seen = idx;
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));

  const std::vector<double> a = {1, 2, 3, 4, 5, 6};  // 2 x 3
  const std::vector<double> b = {1, 0, 1, 2, 1, 0};  // 3 x 2
  std::vector<double> c(4);
  rp::MATMUL(2, 3, 2, a.data(), b.data(), c.data());
  EXPECT_EQ(c, (std::vector<double>{6, 8, 5, 8}));
}

TEST(RhoPlusUtilities, TextSearches) {
  EXPECT_EQ(rp::LENB(std::string("  \0 \0", 5)), 0);
  EXPECT_EQ(rp::LENB(""), 0);
  EXPECT_EQ(rp::LENB(std::string("ab c \0 ", 7)), 4);
  EXPECT_EQ(rp::INDEXNC("Rho+ PLOT fan", "FAN"), 11);
  EXPECT_EQ(rp::INDEXNC("Rho+ PLOT fan", "plot"), 6);
  EXPECT_EQ(rp::INDEXNC("Rho+", "rho+ x"), 0);
  EXPECT_EQ(rp::INDEXNC("a[b", "A{B"), 0);  // only letters fold
}

// sum a_k / (s + b_k) against the continued fraction
// A1 / (s + B1 - A2 / (s + B2 - A3 / (s + B3 - ...))) that the merge leaves in the terms,
// whose leading coefficient is the sum of the weights.
TEST(RhoPlusUtilities, ContinuedFractionMatchesThePartialFractions) {
  const std::vector<std::vector<double>> expansions = {
      {2.0, 0.5},
      {1.0, 1.0, 1.0, 2.0},
      {0.3, 0.1, 1.2, 1.0, 0.5, 7.0},
      {0.2, 0.01, 0.4, 0.3, 0.1, 2.0, 0.7, 9.0, 0.05, 40.0},
  };
  for (const auto& pf : expansions) {
    const int32_t n = static_cast<int32_t>(pf.size() / 2);
    SCOPED_TRACE(n);
    std::vector<double> terms = pf, coef(pf.size());
    rp::CFSTEP(n, terms.data(), coef.data());
    for (double s : {0.0, 0.3, 2.0, 15.0}) {
      double direct = 0.0;
      for (int32_t k = 0; k < n; ++k) direct += pf[2 * k] / (s + pf[2 * k + 1]);
      double tail = 0.0;
      for (int32_t k = n - 1; k >= 1; --k) tail = terms[2 * k] / (s + terms[2 * k + 1] - tail);
      const double merged = terms[0] / (s + terms[1] - tail);
      EXPECT_NEAR(merged, direct, 1e-12 * direct) << s;
    }
    EXPECT_NEAR(
        coef[0],
        [&] {
          double total = 0;
          for (int32_t k = 0; k < n; ++k) total += pf[2 * k];
          return total;
        }(),
        1e-12);
  }
}

}  // namespace

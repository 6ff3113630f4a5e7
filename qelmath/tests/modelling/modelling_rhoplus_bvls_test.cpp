#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "modelling/rhoplus/bvls.h"
#include "../support/rhoplus_test_support.h"

namespace {

using qel::rhoplus::BVLS;
using qel::rhoplus::QRSOLVE;

struct Problem {
  int32_t m = 0, n = 0;
  std::vector<double> a, b, bl, bu;
};

struct Solution {
  std::vector<double> x, w;
  std::vector<int32_t> istate;
  int32_t loopa = 0, status = 99;
};

Solution solve(const Problem& p, int32_t key = 0, std::vector<int32_t> istate = {}) {
  Solution s;
  s.x.assign(static_cast<size_t>(p.n), 0.0);
  s.w.assign(static_cast<size_t>(p.n), 0.0);
  s.istate = istate.empty() ? std::vector<int32_t>(static_cast<size_t>(p.n) + 1, 0) : istate;
  std::vector<double> act(static_cast<size_t>(p.m) * (std::min(p.m, p.n) + 2)), zz(p.m);
  BVLS(key, p.m, p.n, p.a.data(), p.b.data(), p.bl.data(), p.bu.data(), s.x.data(), s.w.data(),
       act.data(), zz.data(), s.istate.data(), s.loopa, s.status);
  return s;
}

std::vector<double> residual(const Problem& p, const std::vector<double>& x) {
  std::vector<double> r = p.b;
  for (int32_t j = 0; j < p.n; ++j)
    for (int32_t i = 0; i < p.m; ++i) r[i] -= p.a[i + static_cast<size_t>(j) * p.m] * x[j];
  return r;
}

double norm(const std::vector<double>& v) {
  double s = 0.0;
  for (double e : v) s += e * e;
  return std::sqrt(s);
}

// The optimality conditions of the bounded problem, checked from scratch: feasibility,
// no gradient along a free variable, and a gradient pointing out of the box at a bound.
void expect_optimal(const Problem& p, const Solution& s, double tol) {
  ASSERT_EQ(s.status, 0);
  const std::vector<double> r = residual(p, s.x);
  EXPECT_NEAR(s.w[0], norm(r), 1e-10 * std::max(1.0, norm(r)));
  double gmax = 0.0;
  std::vector<double> g(static_cast<size_t>(p.n));
  for (int32_t j = 0; j < p.n; ++j) {
    for (int32_t i = 0; i < p.m; ++i) g[j] += p.a[i + static_cast<size_t>(j) * p.m] * r[i];
    gmax = std::max(gmax, std::abs(g[j]));
  }
  const double scale = tol * std::max(1.0, norm(p.b));
  for (int32_t j = 0; j < p.n; ++j) {
    ASSERT_GE(s.x[j], p.bl[j]) << j;
    ASSERT_LE(s.x[j], p.bu[j]) << j;
    if (s.x[j] > p.bl[j]) {
      EXPECT_GE(g[j], -scale) << j;  // could not go lower
    }
    if (s.x[j] < p.bu[j]) {
      EXPECT_LE(g[j], scale) << j;  // could not go higher
    }
  }
}

Problem random_problem(std::mt19937& rng, int32_t m, int32_t n, int32_t rank) {
  std::normal_distribution<double> g(0.0, 1.0);
  Problem p;
  p.m = m;
  p.n = n;
  // A = U V with U m x rank and V rank x n, so rank A = rank (almost surely).
  std::vector<double> u(static_cast<size_t>(m) * rank), v(static_cast<size_t>(rank) * n);
  for (double& e : u) e = g(rng);
  for (double& e : v) e = g(rng);
  p.a.assign(static_cast<size_t>(m) * n, 0.0);
  for (int32_t j = 0; j < n; ++j)
    for (int32_t k = 0; k < rank; ++k)
      for (int32_t i = 0; i < m; ++i) p.a[i + j * m] += u[i + k * m] * v[k + j * rank];
  p.b.resize(m);
  for (double& e : p.b) e = 3.0 * g(rng);
  std::uniform_real_distribution<double> width(0.05, 1.0);
  for (int32_t j = 0; j < n; ++j) {
    const double lo = g(rng) * 0.5;
    p.bl.push_back(lo);
    p.bu.push_back(lo + width(rng));
  }
  return p;
}

class RhoPlusBvls : public rhoplus_testing::RhoPlusTest {};

TEST_F(RhoPlusBvls, FailuresAndTheirMessages) {
  Problem p{2, 2, {1, 0, 0, 1}, {1, 1}, {0.5, -1}, {0.5, -1}};
  Solution s = solve(p);
  EXPECT_EQ(s.status, -1022);
  p.bl = {0, 2};
  p.bu = {1, 1};
  EXPECT_EQ(solve(p).status, -1021);
  p.bl = {0, 0};
  p.bu = {1, 1};
  p.m = 1;
  p.a = {1, 1};
  p.b = {1};
  EXPECT_EQ(solve(p, 1, {1, 2, 0}).status, -1024);  // two free variables, one row
  Problem none{1, 0, {}, {1}, {}, {}};
  EXPECT_EQ(solve(none).status, -1022);
  EXPECT_EQ(out_,
            (std::vector<std::string>{">>> No free variables in BVLS--check input bounds.",
                                      ">>> Inconsistent bounds in BVLS. ",
                                      ">>> Too many active variables in BVLS starting solution!",
                                      ">>> No free variables in BVLS--check input bounds."}));
}

TEST_F(RhoPlusBvls, LowerBoundsThatSolveTheSystemEndAtOnce) {
  const Problem p{3, 2, {1, 2, 0, 0, 1, 1}, {1, 3, 1}, {1, 1}, {4, 4}};
  const Solution s = solve(p);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.loopa, 1);
  EXPECT_EQ(s.w[0], 0.0);
  EXPECT_EQ(s.x, (std::vector<double>{1, 1}));
  EXPECT_EQ(s.istate, (std::vector<int32_t>{-1, -2, 2}));
}

TEST_F(RhoPlusBvls, TiesFreeTheEarliestEntry) {
  const Problem p{2, 2, {1, 0, 0, 1}, {1, 1}, {0, 0}, {2, 2}};
  const Solution s = solve(p);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.x, (std::vector<double>{1, 1}));
  EXPECT_EQ(s.loopa, 3);
  EXPECT_EQ(s.istate, (std::vector<int32_t>{2, 1, 0}));  // variable 1 was freed first
}

TEST_F(RhoPlusBvls, InteriorSolutionLeavesEveryVariableFree) {
  std::mt19937 rng(3);
  Problem p = random_problem(rng, 12, 5, 5);
  std::fill(p.bl.begin(), p.bl.end(), -1e6);
  std::fill(p.bu.begin(), p.bu.end(), 1e6);
  const Solution s = solve(p);
  expect_optimal(p, s, 1e-9);
  EXPECT_EQ(s.istate[5], 0);
  // Against the plain least-squares solution.
  std::vector<double> a = p.a, b = p.b, x(5);
  EXPECT_EQ(QRSOLVE(12, 5, a.data(), b.data(), x.data()), 7.0);
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(s.x[j], x[j], 1e-9 * std::max(1.0, std::abs(x[j])));
}

TEST_F(RhoPlusBvls, RandomFullRankProblemsReachTheOptimum) {
  std::mt19937 rng(11);
  int bound_at_lower = 0, bound_at_upper = 0, free_count = 0;
  for (int trial = 0; trial < 50; ++trial) {
    SCOPED_TRACE(trial);
    const Problem p = random_problem(rng, 30, 20, 20);
    const Solution cold = solve(p);
    expect_optimal(p, cold, 1e-9);
    for (int32_t j = 0; j < 20; ++j) {
      bound_at_lower += cold.x[j] == p.bl[j];
      bound_at_upper += cold.x[j] == p.bu[j];
      free_count += cold.x[j] > p.bl[j] && cold.x[j] < p.bu[j];
    }
    // Warm starts: all at their lower bounds as a cold start does, and from the answer.
    std::vector<int32_t> lower(21);
    for (int32_t j = 0; j < 20; ++j) lower[j] = -(j + 1);
    lower[20] = 20;
    const Solution warm_lower = solve(p, 1, lower);
    EXPECT_EQ(warm_lower.x, cold.x);
    EXPECT_EQ(warm_lower.loopa, cold.loopa);
    const Solution warm = solve(p, 1, cold.istate);
    expect_optimal(p, warm, 1e-9);
    for (int32_t j = 0; j < 20; ++j) EXPECT_NEAR(warm.x[j], cold.x[j], 1e-8);
    EXPECT_LE(warm.loopa, 2);
  }
  EXPECT_GT(bound_at_lower, 50);  // the set really mixes active bounds
  EXPECT_GT(bound_at_upper, 50);
  EXPECT_GT(free_count, 50);
}

TEST(RhoPlusQrSolve, StatusesOfTheDenseSolver) {
  std::vector<double> a = {1, 2}, b = {1, 1, 1}, x(2, -1.0);
  EXPECT_EQ(QRSOLVE(1, 2, a.data(), b.data(), x.data()), -2.0);
  EXPECT_EQ(x, (std::vector<double>{-1.0, -1.0}));
  std::vector<double> singular = {1, 1, 1, 0, 0, 0};
  EXPECT_EQ(QRSOLVE(3, 2, singular.data(), b.data(), x.data()), -1.0);
  std::vector<double> sq = {2, 0, 0, 4}, rhs = {2, 8};
  EXPECT_EQ(QRSOLVE(2, 2, sq.data(), rhs.data(), x.data()), 0.0);
  EXPECT_DOUBLE_EQ(x[0], 1.0);
  EXPECT_DOUBLE_EQ(x[1], 2.0);
}

}  // namespace

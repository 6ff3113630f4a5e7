// Least squares by damped singular-value steps: argument checks, the damping schedule,
// the bracket moves, acceptance and stops.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/work_memory.h"
#include "../support/least_squares_test_util.h"
#include "numerics/lsq/damping_bracket.h"
#include "numerics/lsq/nlsq.h"
#include "qelmath/qel_least_squares.h"

using namespace qel::lsq;

namespace {

// Residuals a_i x_i - 1 of a diagonal linear system; every evaluation is recorded.
struct Linear {
  std::vector<float> a;
  struct Call {
    int32_t iflag;
    std::vector<float> x;
  };
  std::vector<Call> calls;

  ResidualFn fn() {
    return [this](std::span<const float> x, std::span<float> f, int32_t& iflag) {
      calls.push_back({iflag, std::vector<float>(x.begin(), x.begin() + 2)});
      for (size_t i = 0; i < a.size(); ++i) f[i] = a[i] * x[i] - 1.0f;
    };
  }
  // The trial evaluations (iflag 1 after the first call) of outer iteration it (0-based).
  std::vector<std::vector<float>> trials(int it) const {
    std::vector<std::vector<float>> out;
    int iteration = -1;
    bool in_jacobian = false;
    for (size_t c = 1; c < calls.size(); ++c) {
      if (calls[c].iflag == 2 && !in_jacobian) ++iteration;
      in_jacobian = calls[c].iflag == 2;
      if (calls[c].iflag == 1 && iteration == it) out.push_back(calls[c].x);
    }
    return out;
  }
  // The damping mu that gives trial t from the point x: t_i = x_i - f_i(x) / (a_i + mu).
  float mu_of(const std::vector<float>& x, const std::vector<float>& t, size_t i) const {
    return (a[i] * x[i] - 1.0f) / (x[i] - t[i]) - a[i];
  }
};

int g_nlsq_calls = 0;
void nlsq_zero_residuals(const int32_t* m, const int32_t*, const float*, float* f, int32_t*) {
  ++g_nlsq_calls;
  for (int i = 0; i < *m; ++i) f[i] = 0.0f;
}
void stop_at_once(const int32_t*, const int32_t*, const float*, float* f, int32_t* iflag) {
  f[0] = 123.0f;
  *iflag = -2;
}

void nlsq_rosenbrock_c(const int32_t*, const int32_t*, const float* x, float* f, int32_t*) {
  lsq_test::rosenbrock({x, 2}, {f, 2});
}

struct NlsqArgs {
  int32_t m = 2, n = 2;
  std::vector<float> x = lsq_test::params({0.5f, 0.5f}, 1.0f);
  std::vector<float> fvec = std::vector<float>(2, 55.0f);
  float tol = 0.0f;
  int32_t iter = 77, status = 0;
  float lambda = 77.0f, fnorm = 77.0f;
  void call(QEL_RESIDUALS fcn) {
    NLSQ(fcn, &m, &n, x.data(), fvec.data(), &tol, &iter, nullptr, &lambda, &fnorm, nullptr,
         &status);
  }
};

}  // namespace

TEST(LeastSquaresNlsq, InvalidInputWritesOnlyStatus) {
  struct Case {
    int32_t m, n;
    float tol;
  };
  for (const Case c : {Case{2, 0, 0.0f}, Case{0, 2, 0.0f}, Case{2, 2, -1.0f}, Case{1, 2, 0.0f}}) {
    NlsqArgs a;
    a.m = c.m;
    a.n = c.n;
    a.tol = c.tol;
    g_nlsq_calls = 0;
    a.call(nlsq_zero_residuals);
    EXPECT_EQ(a.status, -1);
    EXPECT_EQ(g_nlsq_calls, 0);
    EXPECT_EQ(a.iter, 77);
    EXPECT_EQ(a.fvec, std::vector<float>(2, 55.0f));
    EXPECT_EQ(a.fnorm, 77.0f);
    EXPECT_EQ(a.lambda, 77.0f);
  }
}

TEST(LeastSquaresNlsq, ZeroResidualsReturnTheStart) {
  NlsqArgs a;
  const std::vector<float> x0 = a.x;
  a.call(nlsq_zero_residuals);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.fnorm, 0.0f);
  EXPECT_EQ(a.iter, 1);
  EXPECT_EQ(a.x, x0);
  EXPECT_EQ(a.lambda, 77.0f);
  EXPECT_EQ(a.fvec, std::vector<float>(2, 0.0f));
}

TEST(LeastSquaresNlsq, ExportedRunReportsItsResults) {
  NlsqArgs a;
  a.x = lsq_test::params({-1.2f, 1.0f}, 1.0f);
  a.call(nlsq_rosenbrock_c);
  EXPECT_EQ(a.status, 0);
  EXPECT_GE(a.iter, 2);
  EXPECT_NE(a.lambda, 77.0f);
  EXPECT_GT(a.lambda, 0.0f);
  EXPECT_NEAR(a.x[0], 1.0f, 1e-3f);
  EXPECT_NEAR(a.x[1], 1.0f, 2e-3f);
  EXPECT_FLOAT_EQ(a.fnorm, lsq_test::norm_of(a.fvec));
  EXPECT_LT(a.fnorm, 1e-3f);
}

TEST(LeastSquaresNlsq, CallbackStopAtTheFirstEvaluation) {
  NlsqArgs a;
  a.call(stop_at_once);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.iter, 1);
  EXPECT_EQ(a.fnorm, 77.0f);
  EXPECT_EQ(a.fvec[0], 123.0f);
}

TEST(LeastSquaresNlsq, FirstTrialsHalveAHeavyDamping) {
  struct Case {
    std::vector<float> start;
    float mu;
  };
  // mu = 100 * 100 * |x|, or 10000 from the origin; then mu / 2 and mu / 4.
  for (const Case& c : {Case{{0.0f, 0.0f}, 1.0e4f}, Case{{0.3f, 0.4f}, 5.0e3f}}) {
    Linear lin{{2.0f, 5.0f}, {}};
    std::vector<float> x = lsq_test::params(c.start, 1.0f);
    std::vector<float> fvec(2);
    NlsqResult r;
    ASSERT_EQ(nlsq(lin.fn(), 2, 2, x, fvec, 0.0f, r), kNlsqDone);
    const auto first = lin.trials(0);
    ASSERT_GE(first.size(), 3u);
    const float expect[3] = {c.mu, c.mu / 2, c.mu / 4};
    for (size_t t = 0; t < 3; ++t)
      for (size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(lin.mu_of(c.start, first[t], i), expect[t], 2e-3f * expect[t])
            << "trial " << t << " coordinate " << i;
  }
}

TEST(LeastSquaresNlsq, LinearResidualsImproveFromTheFirstIteration) {
  Linear lin{{2.0f, 5.0f}, {}};
  std::vector<float> x = lsq_test::params({0.0f, 0.0f}, 1.0f);
  std::vector<float> fvec(2);
  NlsqResult r;
  ASSERT_EQ(nlsq(lin.fn(), 2, 2, x, fvec, 0.0f, r), kNlsqDone);
  EXPECT_GE(r.iter, 2);
  EXPECT_TRUE(r.lambda_set);
  EXPECT_LT(r.fnorm, std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(r.fnorm, lsq_test::norm_of(fvec));
  for (size_t i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(fvec[i], lin.a[i] * x[i] - 1.0f);

  // The second outer iteration starts at 1.2 times the damping accepted in the first;
  // the accepted trial is the last one evaluated.
  const auto first = lin.trials(0), second = lin.trials(1);
  ASSERT_FALSE(second.empty());
  const float mu1 = lin.mu_of({0.0f, 0.0f}, first.back(), 0);
  const float mu2 = lin.mu_of(first.back(), second.front(), 0);
  EXPECT_NEAR(mu2, 1.2f * mu1, 1e-2f * mu1);
}

TEST(LeastSquaresNlsq, PublishedMinimaAreReached) {
  for (const lsq_test::Problem& c : lsq_test::published_problems()) {
    SCOPED_TRACE(c.name);
    const size_t n = c.start.size();
    std::vector<float> x = lsq_test::params(c.start, 1.0f);
    const std::vector<float> limits(x.begin() + static_cast<ptrdiff_t>(n), x.end());
    std::vector<float> fvec(c.m);
    NlsqResult r;
    const ResidualFn fn = [&c](std::span<const float> p, std::span<float> out, int32_t&) {
      c.f(p, out);
    };
    ASSERT_EQ(nlsq(fn, static_cast<int32_t>(c.m), static_cast<int32_t>(n), x, fvec, 0.0f, r),
              kNlsqDone);
    EXPECT_GE(r.iter, 2);
    EXPECT_NEAR(r.fnorm, c.fnorm, 2e-3 * (c.fnorm + 1e-3));
    EXPECT_FLOAT_EQ(r.fnorm, lsq_test::norm_of(fvec));
    for (size_t j = 0; j < n; ++j)
      EXPECT_NEAR(x[j], c.minimum[j], 2e-3 * (1.0 + std::fabs(c.minimum[j]))) << j;
    EXPECT_EQ(std::vector<float>(x.begin() + static_cast<ptrdiff_t>(n), x.end()), limits);
  }
}

TEST(LeastSquaresNlsq, NonFiniteValuesNeverBecomeTheResult) {
  struct Case {
    const char* name;
    int32_t nan_on_iflag;  // evaluations with this iflag (after the first call) give NaN
    int32_t status;
  };
  for (const Case c :
       {Case{"jacobian", 2, kNlsqNoConvergence}, Case{"trial points", 1, kNlsqDone}}) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    const ResidualFn fn = [&](std::span<const float> x, std::span<float> f, int32_t& iflag) {
      const bool bad = calls++ > 0 && iflag == c.nan_on_iflag;
      for (size_t i = 0; i < 2; ++i)
        f[i] = bad ? std::numeric_limits<float>::quiet_NaN() : 3.0f * x[i] - 1.0f;
    };
    std::vector<float> x = lsq_test::params({2.0f, -1.0f}, 1.0f);
    const std::vector<float> x0 = x;
    std::vector<float> fvec(2);
    NlsqResult r;
    EXPECT_EQ(nlsq(fn, 2, 2, x, fvec, 0.0f, r), c.status);
    EXPECT_EQ(x, x0);
    EXPECT_EQ(r.iter, 1);
    EXPECT_FALSE(r.lambda_set);
    EXPECT_FLOAT_EQ(fvec[0], 5.0f);
    EXPECT_FLOAT_EQ(fvec[1], -4.0f);
  }
}

TEST(LeastSquaresNlsq, NoWorkMemoryIsReported) {
  NlsqArgs a;
  qel::set_work_memory_budget(8);
  a.call(nlsq_zero_residuals);
  qel::set_work_memory_budget(-1);
  EXPECT_EQ(a.status, -1001);
}

TEST(LeastSquaresNlsq, BracketMoves) {
  struct Case {
    const char* name;
    std::array<float, 3> lam, fn, ang;
    BracketMove move;
    int32_t k;
    std::array<float, 3> lam_after;
  };
  const Case cases[] = {
      {"falling: shift up", {1, 2, 3}, {5, 4, 3}, {10, 10, 10}, kBracketShifted, 2, {2, 3, 4.5f}},
      {"rising: shift down", {1, 2, 3}, {3, 4, 5}, {10, 10, 10}, kBracketShifted, 0, {0.5f, 1, 2}},
      {"uneven: re-centre",
       {1, 2, 20},
       {3, 2, 4},
       {10, 10, 10},
       kBracketRecentred,
       1,
       {1, 10.5f, 20}},
      {"flat norms", {1, 2, 3}, {4, 4.001f, 4.002f}, {10, 10, 10}, kBracketStop, -9, {1, 2, 3}},
      {"not increasing", {1, 3, 2}, {3, 2, 4}, {10, 10, 10}, kBracketStop, -9, {1, 3, 2}},
      {"zero middle norm", {1, 2, 3}, {3, 0, 4}, {10, 10, 10}, kBracketStop, -9, {1, 2, 3}},
      // Minimum inside, the right side steeper: halve the lower interval.
      {"halve lower", {1, 2, 3}, {3, 2, 4}, {10, 10, 10}, kBracketHalved, 0, {1.5f, 2, 3}},
      {"halve upper", {1, 2, 3}, {4, 2, 3}, {10, 10, 10}, kBracketHalved, 2, {1, 2, 2.5f}},
      // Widely varying angles that fall overrule norms that would halve the lower side.
      {"angles overrule", {1, 2, 3}, {3, 2, 4}, {40, 30, 20}, kBracketHalved, 2, {1, 2, 2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DampingBracket b{c.lam, c.fn, c.ang};
    int32_t k = -9;
    EXPECT_EQ(bracket_damping(b, k), c.move);
    EXPECT_EQ(k, c.k);
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(b.lam[i], c.lam_after[i]) << i;
    if (c.move != kBracketStop) {
      EXPECT_EQ(b.fn[static_cast<size_t>(k)], 1.0e30f);
      EXPECT_EQ(b.ang[static_cast<size_t>(k)], 90.0f);
    }
  }
  // Shifts carry the norms and angles along with the damping values.
  DampingBracket up{{1, 2, 3}, {5, 4, 3}, {11, 12, 13}};
  int32_t k = 0;
  bracket_damping(up, k);
  EXPECT_EQ(up.fn[0], 4.0f);
  EXPECT_EQ(up.fn[1], 3.0f);
  EXPECT_EQ(up.ang[0], 12.0f);
  EXPECT_EQ(up.ang[1], 13.0f);
}

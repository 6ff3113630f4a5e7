// The Levenberg-Marquardt driver: argument checks, stops, pausing and continuing runs,
// and the minima of published test problems.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "common/work_memory.h"
#include "../support/least_squares_test_util.h"
#include "numerics/lsq/lm_driver.h"
#include "qelmath/qel_least_squares.h"

using namespace qel::lsq;

namespace {

// State of the plain callbacks used through the exported routine.
int g_calls = 0;
int32_t g_stop_with = 0;

void zero_residuals(const int32_t* m, const int32_t*, const float*, float* f, int32_t*) {
  ++g_calls;
  for (int i = 0; i < *m; ++i) f[i] = 0.0f;
}
void stopping(const int32_t*, const int32_t*, const float*, float*, int32_t* iflag) {
  ++g_calls;
  *iflag = g_stop_with;
}
void rosenbrock_c(const int32_t*, const int32_t*, const float* x, float* f, int32_t*) {
  ++g_calls;
  lsq_test::rosenbrock({x, 2}, {f, 2});
}

// |x|^0.6 per parameter: each Gauss-Newton step overshoots the minimum at 0, so every
// iteration succeeds yet only shrinks x by a steady factor and no convergence test holds.
void overshooting(const int32_t*, const int32_t*, const float* x, float* f, int32_t*) {
  ++g_calls;
  for (int i = 0; i < 2; ++i) f[i] = std::pow(std::fabs(x[i]), 0.6f);
}

void idle_second(const int32_t*, const int32_t*, const float* x, float* f, int32_t*) {
  f[0] = x[0] - 3.0f;
  f[1] = 0.5f * (x[0] - 3.0f);
}

// Everything LMDIF1 may write, so that tests can see what changed.
struct Args {
  int32_t m = 2, n = 2;
  std::vector<float> x = lsq_test::params({-1.2f, 1.0f});
  std::vector<float> fvec = std::vector<float>(2, 0.0f);
  float tol = 1e-5f;
  int32_t info = 99, iter = 0, nreport = 1000;
  float par = 77.0f, xnorm = 77.0f, fnorm = 77.0f, gnorm = 77.0f, delta = 77.0f;

  void call(QEL_RESIDUALS fcn) {
    LMDIF1(fcn, &m, &n, x.data(), fvec.data(), &tol, &info, &iter, &nreport, &par, &xnorm, &fnorm,
           &gnorm, &delta, nullptr);
  }
};

ResidualFn of(std::function<void(std::span<const float>, std::span<float>)> f) {
  return [f](std::span<const float> x, std::span<float> out, int32_t&) { f(x, out); };
}

}  // namespace

TEST(LeastSquaresLmdif, InvalidInputWritesOnlyInfo) {
  struct Case {
    int32_t m, n;
    float tol;
  };
  for (const Case c : {Case{2, 0, 1e-5f}, Case{1, 2, 1e-5f}, Case{2, 2, -1.0f}}) {
    Args a;
    a.m = c.m;
    a.n = c.n;
    a.tol = c.tol;
    const Args before = a;
    g_calls = 0;
    a.call(rosenbrock_c);
    EXPECT_EQ(a.info, -1);
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(a.x, before.x);
    EXPECT_EQ(a.iter, 0);
    for (const float v : {a.par, a.xnorm, a.fnorm, a.gnorm, a.delta}) EXPECT_EQ(v, 77.0f);
  }
}

TEST(LeastSquaresLmdif, ZeroResidualsStopAfterOneJacobian) {
  Args a;
  a.m = 3;
  a.fvec.assign(3, 0.0f);
  const std::vector<float> x0 = a.x;
  g_calls = 0;
  a.call(zero_residuals);
  EXPECT_EQ(a.info, 4);
  EXPECT_EQ(g_calls, 2);
  EXPECT_EQ(a.x, x0);
  EXPECT_EQ(a.fnorm, 0.0f);
  EXPECT_EQ(a.gnorm, 0.0f);
}

TEST(LeastSquaresLmdif, CallbackStopIsReportedAsInfo) {
  Args a;
  g_stop_with = -3;
  g_calls = 0;
  a.call(stopping);
  EXPECT_EQ(a.info, -3);
  EXPECT_EQ(g_calls, 1);
  // Stopped inside the Jacobian: the first parameter keeps its difference step.
  EXPECT_FLOAT_EQ(a.x[0], -1.2f - 0.0012f * (-1.0f));
}

TEST(LeastSquaresLmdif, PausesAndContinuesToTheMinimum) {
  Args a;
  a.nreport = 1;
  lsq_test::rosenbrock(a.x, a.fvec);
  const std::vector<float> limits(a.x.begin() + 2, a.x.end());
  int pauses = 0;
  for (int call = 0; call < 200; ++call) {
    const int32_t iter_before = a.iter;
    a.call(rosenbrock_c);
    if (a.info != 0) break;
    ++pauses;
    EXPECT_EQ(a.iter, iter_before + 1);
    if (call == 0) {
      EXPECT_LT(a.par, 77.0f);  // a new run starts from 0.1, not the caller's
    }
  }
  EXPECT_GT(pauses, 5);
  EXPECT_GE(a.info, 1);
  EXPECT_LE(a.info, 8);
  EXPECT_NEAR(a.x[0], 1.0f, 1e-3f);
  EXPECT_NEAR(a.x[1], 1.0f, 2e-3f);
  EXPECT_EQ(std::vector<float>(a.x.begin() + 2, a.x.end()), limits);
  EXPECT_FLOAT_EQ(a.fnorm, lsq_test::norm_of(a.fvec));
}

TEST(LeastSquaresLmdif, ContinuedRunRebuildsItsScaleFactors) {
  // A run continued with state the caller kept (ITER > 0): the scale factors are not
  // part of that state and must be rebuilt, or the step search divides by zero.
  Args a;
  lsq_test::rosenbrock(a.x, a.fvec);
  a.iter = 5;
  a.par = 0.1f;
  a.xnorm = 25.0f;
  a.delta = 2.0f;
  a.call(rosenbrock_c);
  EXPECT_GE(a.info, 1);
  EXPECT_LE(a.info, 8);
  EXPECT_GT(a.iter, 5);
  EXPECT_NEAR(a.x[0], 1.0f, 1e-3f);
  EXPECT_NEAR(a.x[1], 1.0f, 2e-3f);
}

TEST(LeastSquaresLmdif, EvaluationLimitEndsTheCall) {
  Args a;
  a.x = lsq_test::params({1.0e30f, 0.5e30f});
  a.tol = 0.0f;
  for (int i = 0; i < 2; ++i)
    a.fvec[static_cast<size_t>(i)] = std::pow(a.x[static_cast<size_t>(i)], 0.6f);
  g_calls = 0;
  a.call(overshooting);
  EXPECT_EQ(a.info, 5);
  EXPECT_EQ(g_calls, 600);  // 200 * (N + 1), the starting residuals not counted
  EXPECT_GT(a.iter, 100);
  EXPECT_LT(a.fnorm, 1e-3f);
}

TEST(LeastSquaresLmdif, ContinuedRunScalesAnIdleParameterByOne) {
  // The second parameter has no effect: its Jacobian column is zero, so only a rebuilt
  // scale factor of 1 keeps the step search from dividing by zero.
  Args a;
  a.x = lsq_test::params({0.0f, 2.0f});
  a.fvec = {-3.0f, -1.5f};
  a.iter = 5;
  a.par = 0.1f;
  a.xnorm = 1.0f;
  a.delta = 0.01f;
  a.call(idle_second);
  EXPECT_GE(a.info, 1);
  EXPECT_LE(a.info, 8);
  EXPECT_NEAR(a.x[0], 3.0f, 1e-3f);
  EXPECT_EQ(a.x[1], 2.0f);
  EXPECT_TRUE(std::isfinite(a.par));
  EXPECT_TRUE(std::isfinite(a.delta));
  // XNORM = |D x| with D = (column norm sqrt(1.25), 1 for the idle parameter).
  EXPECT_NEAR(a.xnorm, std::hypot(std::sqrt(1.25f) * a.x[0], 1.0f * a.x[1]), 1e-3f);
}

TEST(LeastSquaresLmdif, NoWorkMemoryIsReported) {
  Args a;
  lsq_test::rosenbrock(a.x, a.fvec);
  const std::vector<float> x0 = a.x;
  qel::set_work_memory_budget(8);
  a.call(rosenbrock_c);
  qel::set_work_memory_budget(-1);
  EXPECT_EQ(a.info, -1001);
  EXPECT_EQ(a.x, x0);
}

TEST(LeastSquaresLmdif, PublishedMinimaAreReached) {
  for (const lsq_test::Problem& c : lsq_test::published_problems()) {
    SCOPED_TRACE(c.name);
    const size_t n = c.start.size();
    std::vector<float> x = lsq_test::params(c.start);
    std::vector<float> fvec(c.m);
    c.f(x, fvec);
    LmRun run;
    const int32_t info =
        lmdif1(of(c.f), static_cast<int32_t>(c.m), static_cast<int32_t>(n), x, fvec, 1e-5f, 0, run);
    EXPECT_GE(info, 1);
    EXPECT_LE(info, 8);
    EXPECT_NEAR(run.fnorm, c.fnorm, 2e-3 * (c.fnorm + 1e-3));
    for (size_t j = 0; j < n; ++j)
      EXPECT_NEAR(x[j], c.minimum[j], 2e-3 * (1.0 + std::fabs(c.minimum[j]))) << j;
  }
}

// The unscaled norm and the forward-difference Jacobian whose steps follow the limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../support/least_squares_test_util.h"
#include "numerics/lsq/norm_jacobian.h"
#include "qelmath/qel_least_squares.h"

using namespace qel::lsq;

TEST(LeastSquaresNorm, ExportedNormCases) {
  const std::vector<float> v = {3.0f, -4.0f, 12.0f};
  int32_t n = 0;
  EXPECT_EQ(ENORM(&n, v.data()), 0.0f);
  n = -3;
  EXPECT_EQ(ENORM(&n, v.data()), 0.0f);
  n = 1;
  const float neg = -2.5f;
  EXPECT_EQ(ENORM(&n, &neg), 2.5f);
  n = 3;
  EXPECT_FLOAT_EQ(ENORM(&n, v.data()), 13.0f);
  // No scaling: squares that overflow give infinity instead of 1.7e20.
  const std::vector<float> big = {1.0e20f, 1.0e20f, 1.0e20f};
  EXPECT_TRUE(std::isinf(ENORM(&n, big.data())));
}

TEST(LeastSquaresJacobian, DifferenceStepFollowsTheLimits) {
  struct Case {
    float value, lower, upper, typical, epsfcn, step;
  };
  const Case cases[] = {
      {0.0f, -1.0f, 1.0f, 0.0f, 0.0f, 0.001f},      // fallback sqrt(1e-6)
      {5.0f, -10.0f, 5.001f, 1.0f, 0.0f, -0.005f},  // would pass the upper limit
      {5.0f, 4.999f, 5.001f, 1.0f, 0.0f, 0.001f},   // and the back step the lower one
      {0.5f, -10.0f, 10.0f, 20.0f, 0.0f, 0.02f},    // typical magnitude is larger
      {-300.0f, -1e3f, 1e3f, 1.0f, 0.0f, 0.3f},     // magnitude of the value
      {0.0f, -1.0f, 1.0f, 0.0f, 1.0e-2f, 0.1f},     // fallback from epsfcn
  };
  for (const Case& c : cases)
    EXPECT_NEAR(difference_step(c.value, c.lower, c.upper, c.typical, c.epsfcn), c.step,
                std::fabs(c.step) * 1e-5f)
        << c.value << " in " << c.lower << ".." << c.upper;
}

TEST(LeastSquaresJacobian, EstimatesDerivativesAndRestoresTheValues) {
  // f = (x0^2 + x1, 3 x1, x0 x1) at (2, -1): J = [[4, 1], [0, 3], [-1, 2]].
  std::vector<float> x = lsq_test::params({2.0f, -1.0f}, 1.0f);
  const std::vector<float> before = x;
  auto f = [](std::span<const float> p, std::span<float> out, int32_t& iflag) {
    EXPECT_EQ(iflag, 2);
    out[0] = p[0] * p[0] + p[1];
    out[1] = 3.0f * p[1];
    out[2] = p[0] * p[1];
  };
  std::vector<float> fvec(3), fjac(3 * 2, -7.0f), wa(3);
  int32_t iflag = 2;
  f(x, fvec, iflag);
  forward_diff_jacobian(f, 3, 2, x, fvec, {fjac.data(), 3}, iflag, 0.0f, wa);
  const float expected[6] = {4.0f, 0.0f, -1.0f, 1.0f, 3.0f, 2.0f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(fjac[static_cast<size_t>(i)], expected[i], 3e-3f) << i;
  EXPECT_EQ(x, before);
}

TEST(LeastSquaresJacobian, StopByTheCallbackLeavesTheParameterDisplaced) {
  std::vector<float> x = lsq_test::params({0.0f, 7.0f});
  auto f = [](std::span<const float>, std::span<float>, int32_t& iflag) { iflag = -1; };
  std::vector<float> fvec(2, 1.0f), fjac(4, -7.0f), wa(2);
  int32_t iflag = 2;
  forward_diff_jacobian(f, 2, 2, x, fvec, {fjac.data(), 2}, iflag, 0.0f, wa);
  EXPECT_EQ(iflag, -1);
  EXPECT_FLOAT_EQ(x[0], 0.001f);
  EXPECT_EQ(x[1], 7.0f);
  for (const float v : fjac) EXPECT_EQ(v, -7.0f);
}

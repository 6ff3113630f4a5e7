#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modelling/rhoplus/chi_squared.h"
#include "../support/rhoplus_test_support.h"

namespace {

using qel::rhoplus::CHIINV;
using qel::rhoplus::CHIPROB;
using qel::rhoplus::LOGGAMMA;

class RhoPlusChiSquared : public rhoplus_testing::RhoPlusTest {};

// Upper tail of chi-squared by the power series of the lower incomplete gamma function
// in extended precision: an independent reference for the continued fraction.
long double reference_tail(int nu, long double chisq) {
  const long double a = nu / 2.0L, x = chisq / 2.0L;
  long double term = 1.0L / a, sum = term;
  for (int n = 1; n < 5000 && term > sum * 1e-22L; ++n) {
    term *= x / (a + n);
    sum += term;
  }
  return 1.0L - std::exp(a * std::log(x) - x - std::lgamma(a)) * sum;
}

long double reference_quantile(int nu, long double p) {
  long double lo = 0.0L, hi = 10.0L * nu + 100.0L;
  for (int i = 0; i < 200; ++i) {
    const long double mid = 0.5L * (lo + hi);
    (reference_tail(nu, mid) > p ? lo : hi) = mid;
  }
  return 0.5L * (lo + hi);
}

TEST_F(RhoPlusChiSquared, KnownValues) {
  struct Case {
    int nu;
    double p, chisq;
  };
  for (const Case& c :
       std::vector<Case>{{20, 0.05, 31.410432}, {10, 0.05, 18.307038}, {202, 0.05, 236.15855}}) {
    SCOPED_TRACE(c.nu);
    EXPECT_NEAR(CHIINV(c.nu, c.p), c.chisq, 2e-5);
  }
  EXPECT_NEAR(CHIPROB(20, 31.41), 0.050005, 1e-6);
  EXPECT_NEAR(LOGGAMMA(5.0), std::log(24.0), 1e-8);
  EXPECT_NEAR(LOGGAMMA(0.5), 0.5 * std::log(M_PI), 1e-8);
}

TEST_F(RhoPlusChiSquared, BelowTheDegreesOfFreedomWarnsAndStillAnswers) {
  EXPECT_NEAR(CHIPROB(20, 15.0), 0.776408, 1e-6);
  EXPECT_EQ(out_, std::vector<std::string>{" chiq may be unreliable if chisq < nu"});
  out_.clear();
  CHIPROB(20, 25.0);
  EXPECT_TRUE(out_.empty());
}

TEST_F(RhoPlusChiSquared, AgreesWithAnIndependentSeriesOverTheRangeInUse) {
  for (int nu = 5; nu <= 202; nu += 3) {
    SCOPED_TRACE(nu);
    for (double p : {0.2, 0.05, 0.01}) {
      const double q = static_cast<double>(reference_quantile(nu, p));
      EXPECT_NEAR(CHIINV(nu, p), q, 1e-6 * q) << p;
      EXPECT_NEAR(CHIPROB(nu, q), p, 1e-6 * p);
    }
  }
}

}  // namespace

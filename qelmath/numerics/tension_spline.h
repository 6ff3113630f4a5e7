// Interpolating spline under tension: a cubic spline at tension 0 that approaches the
// polygon through the points as the tension grows.
#pragma once

#include <cstdint>
#include <span>

namespace qel {

// End-slope switch: which end slopes are given (the others are estimated from three
// points under the same tension).
constexpr int32_t kTensionBothGiven = 0, kTensionLastEstimated = 1, kTensionFirstEstimated = 2,
                  kTensionBothEstimated = 3;

// Status: 0 done, 1 fewer than two points, 2 abscissae not strictly increasing.
// c is 3 x n column-major: c(1,i) the values (in); c(2,i) the second-derivative terms
// (out); c(3,1) the effective tension afterwards (the rest is work).
int32_t tcubspl(std::span<const double> x, std::span<double> c, double slope1, double slopen,
                int32_t ends, double sigma);

// The curve at t; beyond the ends the end pieces are extended.
double tcubval(std::span<const double> x, std::span<const double> c, double t);

// Hyperbolic terms without cancellation: sinh(z)/z - 1, cosh(z) - 1 and
// (cosh(z) - 1 - z^2/2)/z^2.
double sinhm(double z);
double coshm(double z);
double coshmm(double z);

}  // namespace qel

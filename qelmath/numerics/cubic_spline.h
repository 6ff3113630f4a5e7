// Complete cubic spline interpolation in piecewise-polynomial form, break-interval
// search and integrals of the spline.
#pragma once

#include <cstdint>
#include <span>

namespace qel {

// End-condition codes: 0 (or negative) not-a-knot, 1 slope given, 2 (or more) second
// derivative given, the value in c(2,1) / c(2,n).
constexpr int32_t kSplineNotAKnot = 0, kSplineSlope = 1, kSplineCurvature = 2;

// Coefficients c (4 x n, column-major, c[4*i + r]) of the spline through c(1,i) at
// tau(i). Calls with fewer than 2 breaks leave c unchanged.
void cubspl(std::span<const double> tau, std::span<double> c, int32_t ibcbeg, int32_t ibcend);

// Spline value at x; c(1,1) left of tau(1) and c(1,n) right of tau(n).
double cubval(std::span<const double> tau, std::span<const double> c, double x);

// Interval of x in increasing breaks xt: left is 1-based; flag -1 below xt(1), 1 at or
// above the last break, 0 with xt(left) <= x < xt(left+1).
struct Interval {
  int32_t left;
  int32_t flag;
};
Interval interv(std::span<const double> xt, double x);
// The same for decreasing breaks: flag -1 at or above xt(1), 1 below the last break,
// 0 with xt(left) > x >= xt(left+1).
Interval rinterv(std::span<const double> xt, double x);
// Forgets the calling thread's last intervals (a speed-up only; results do not change).
void reset_interval_memories();

// Integral of the spline from a to b (the end pieces extended beyond the breaks);
// reversed limits give the negated integral.
double cubint(std::span<const double> tau, std::span<const double> c, double a, double b);
// The same for the first moment of each piece about its own left break.
double cubint2(std::span<const double> tau, std::span<const double> c, double a, double b);

}  // namespace qel

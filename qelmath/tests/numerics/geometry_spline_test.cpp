// Cubic spline coefficients, evaluation, interval search and integrals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/cubic_spline.h"
#include "qelmath/qel_geometry.h"

namespace {

struct Spline {
  std::vector<double> tau, c;
  int32_t n;
};

Spline fit(std::vector<double> tau, std::vector<double> values, int32_t begin, int32_t end,
           double c2first = 0, double c2last = 0) {
  Spline s{tau, std::vector<double>(4 * tau.size(), 0.0), static_cast<int32_t>(tau.size())};
  for (size_t i = 0; i < tau.size(); ++i) s.c[4 * i] = values[i];
  s.c[1] = c2first;
  s.c[4 * (tau.size() - 1) + 1] = c2last;
  CUBSPL(&s.n, s.tau.data(), s.c.data(), &begin, &end);
  return s;
}
double value(const Spline& s, double x) { return CUBVAL(&s.n, s.tau.data(), s.c.data(), &x); }

// Derivatives from the coefficients: first and second at a point inside piece i.
double slope_at(const Spline& s, size_t i, double x) {
  const double h = x - s.tau[i];
  return s.c[4 * i + 1] + h * (s.c[4 * i + 2] + h * s.c[4 * i + 3] / 2);
}
double curvature_at(const Spline& s, size_t i, double x) {
  return s.c[4 * i + 2] + (x - s.tau[i]) * s.c[4 * i + 3];
}

TEST(GeometrySpline, EndConditions) {
  // Two points with no conditions: the straight line.
  const Spline line = fit({1, 3}, {2, 6}, 0, 0);
  for (double x : {1.0, 1.5, 2.2, 2.999}) EXPECT_NEAR(value(line, x), 2 * x, 1e-12);

  // Not-a-knot reproduces a cubic exactly.
  auto cubic = [](double x) { return 0.5 * x * x * x - 2 * x * x + x - 3; };
  for (const std::vector<double>& tau :
       {std::vector<double>{0, 1, 2.5, 3, 4.2}, std::vector<double>{-1, 0, 1, 2}}) {
    std::vector<double> v;
    for (double t : tau) v.push_back(cubic(t));
    const Spline s = fit(tau, v, 0, -1);
    for (double x = tau.front(); x < tau.back(); x += 0.137)
      EXPECT_NEAR(value(s, x), cubic(x), 1e-11) << x;
  }

  // Given slopes (code 1) and second derivatives (code 2, and any code above) at the ends.
  const std::vector<double> tau = {0, 1, 2, 4, 5}, v = {1, 3, 2, 0, 1};
  const Spline slopes = fit(tau, v, 1, 1, -2.0, 0.75);
  EXPECT_NEAR(slope_at(slopes, 0, 0.0), -2.0, 1e-12);
  EXPECT_NEAR(slope_at(slopes, 3, 5.0), 0.75, 1e-12);
  const Spline curv = fit(tau, v, 2, 7, 0.5, -1.5);
  EXPECT_NEAR(curvature_at(curv, 0, 0.0), 0.5, 1e-12);
  EXPECT_NEAR(curvature_at(curv, 3, 5.0), -1.5, 1e-12);
  // Interpolation and continuity of the first two derivatives at the inner breaks.
  for (const Spline* s : {&slopes, &curv}) {
    for (size_t i = 0; i < tau.size(); ++i) EXPECT_NEAR(value(*s, tau[i]), v[i], 1e-12);
    for (size_t i = 1; i + 1 < tau.size(); ++i) {
      EXPECT_NEAR(slope_at(*s, i - 1, tau[i]), s->c[4 * i + 1], 1e-11);
      EXPECT_NEAR(curvature_at(*s, i - 1, tau[i]), s->c[4 * i + 2], 1e-11);
    }
  }
  // Mixed: slope given at one end, two and three points.
  const Spline two = fit({0, 2}, {0, 4}, 1, 0, 0.0);
  EXPECT_NEAR(slope_at(two, 0, 0.0), 0.0, 1e-12);
  EXPECT_NEAR(value(two, 2 - 1e-9), 4, 1e-6);
  const Spline three = fit({0, 1, 3}, {0, 1, 9}, 0, 0);  // a parabola through three points
  EXPECT_NEAR(value(three, 2), 4, 1e-12);
}

TEST(GeometrySpline, EvaluationOutsideTheBreaksHoldsTheEndValues) {
  const Spline s = fit({0, 1, 2, 3}, {5, 1, 4, 7}, 0, 0);
  EXPECT_EQ(value(s, -10), 5);
  EXPECT_EQ(value(s, 0), 5);
  EXPECT_EQ(value(s, 3), 7);
  EXPECT_EQ(value(s, 99), 7);
}

TEST(GeometrySpline, IntervalSearchIgnoresItsMemory) {
  const std::vector<double> xt = {1, 2, 4, 8, 16, 32, 64};
  const int32_t lxt = 7;
  struct Case {
    double x;
    int32_t left, flag;
  };
  const Case cases[] = {{0, 1, -1},   {1, 1, 0},  {1.5, 1, 0}, {4, 3, 0},
                        {63.9, 6, 0}, {64, 7, 1}, {100, 7, 1}};
  // The same answers whatever search ran before.
  for (const double warm : {0.0, 5.0, 70.0, 33.0}) {
    for (const Case& c : cases) {
      int32_t left, flag;
      INTERV(xt.data(), &lxt, &warm, &left, &flag);
      INTERV(xt.data(), &lxt, &c.x, &left, &flag);
      EXPECT_EQ(left, c.left) << c.x << " after " << warm;
      EXPECT_EQ(flag, c.flag) << c.x << " after " << warm;
    }
  }
  const std::vector<double> down = {64, 32, 16, 8, 4, 2, 1};
  const Case rcases[] = {{100, 1, -1}, {64, 1, -1}, {40, 1, 0}, {32, 1, 0},
                         {31, 2, 0},   {3, 5, 0},   {1, 6, 0},  {0.5, 7, 1}};
  for (const double warm : {0.0, 5.0, 70.0}) {
    for (const Case& c : rcases) {
      int32_t left, flag;
      RINTERV(down.data(), &lxt, &warm, &left, &flag);
      RINTERV(down.data(), &lxt, &c.x, &left, &flag);
      EXPECT_EQ(left, c.left) << c.x << " after " << warm;
      EXPECT_EQ(flag, c.flag) << c.x << " after " << warm;
    }
  }
  // Evaluation through a long sequence gives the same values in any order.
  std::vector<double> tau, v;
  for (int i = 0; i < 200; ++i) {
    tau.push_back(i * 0.5);
    v.push_back(std::sin(i * 0.5));
  }
  const Spline s = fit(tau, v, 0, 0);
  const double forward = value(s, 37.3);
  value(s, 99.1);
  value(s, 0.2);
  EXPECT_EQ(value(s, 37.3), forward);
  EXPECT_NEAR(forward, std::sin(37.3), 1e-3);
}

TEST(GeometrySpline, Integrals) {
  const Spline constant = fit({0, 1, 2, 3}, {2.5, 2.5, 2.5, 2.5}, 0, 0);
  double a = 0.3, b = 2.7;
  EXPECT_NEAR(CUBINT(&constant.n, constant.tau.data(), constant.c.data(), &a, &b), 2.4 * 2.5,
              1e-12);
  EXPECT_EQ(CUBINT(&constant.n, constant.tau.data(), constant.c.data(), &a, &a), 0.0);

  // A cubic reproduced by the spline integrates exactly, also beyond the breaks.
  auto f = [](double x) { return x * x * x - x + 2; };
  auto big_f = [](double x) { return x * x * x * x / 4 - x * x / 2 + 2 * x; };
  const std::vector<double> tau = {0, 0.5, 1.5, 2, 3};
  std::vector<double> v;
  for (double t : tau) v.push_back(f(t));
  const Spline s = fit(tau, v, 0, 0);
  for (const auto& [lo, hi] :
       std::vector<std::pair<double, double>>{{0.2, 0.4}, {0.2, 2.9}, {-0.5, 3.5}}) {
    a = lo;
    b = hi;
    EXPECT_NEAR(CUBINT(&s.n, s.tau.data(), s.c.data(), &a, &b), big_f(hi) - big_f(lo), 1e-10);
    // Reversed limits give the negated integral.
    EXPECT_NEAR(CUBINT(&s.n, s.tau.data(), s.c.data(), &b, &a), big_f(lo) - big_f(hi), 1e-10);
  }

  // First moment of each piece about its own left break.
  const Spline lin = fit({0, 2, 4}, {0, 2, 4}, 0, 0);  // f(x) = x
  a = 0;
  b = 4;
  // Piece [0,2]: integral of x*x = 8/3; piece [2,4]: integral of (x-2)*x = 20/3.
  EXPECT_NEAR(CUBINT2(lin.tau.data(), lin.c.data(), &lin.n, &a, &b), 8.0 / 3 + 20.0 / 3, 1e-12);
  a = 1;
  b = 3;
  // From 1 to 2 about 0: 7/3; from 2 to 3 about 2: 4/3.
  EXPECT_NEAR(CUBINT2(lin.tau.data(), lin.c.data(), &lin.n, &a, &b), 7.0 / 3 + 4.0 / 3, 1e-12);
  EXPECT_NEAR(CUBINT2(lin.tau.data(), lin.c.data(), &lin.n, &b, &a),
              -CUBINT2(lin.tau.data(), lin.c.data(), &lin.n, &a, &b), 1e-12);
}

TEST(GeometrySpline, TooFewBreaksLeaveTheCoefficientsAlone) {
  std::vector<double> tau = {1}, c = {3, 4, 5, 6};
  const int32_t n = 1, code = 0;
  CUBSPL(&n, tau.data(), c.data(), &code, &code);
  EXPECT_EQ(c, (std::vector<double>{3, 4, 5, 6}));
  double x = 7;
  EXPECT_EQ(CUBVAL(&n, tau.data(), c.data(), &x), 3);
}

}  // namespace

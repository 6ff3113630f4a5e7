// The spherical cap correction against an independent quadrature of the cap's attraction
// and at its documented values and fallbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "qelmath/qel_fieldmodels.h"

namespace {

double gscap(double radius, double caprad, double height) {
  double g = -1.0;
  GSCAP(&radius, &caprad, &height, &g);
  return g;
}

// Attraction (mGal, lengths in km, density 2.67, G 6.673e-11) at radius a = R + H on the
// cap's axis of the shells b in [R, a] out to the angle alpha = S/a. The angular integral
// of a shell is done in closed form, the radial one by Simpson's rule.
double cap_by_quadrature(double r, double s, double h) {
  const double a = r + h;
  const double cos_alpha = std::cos(s / a);
  // Integral over u = cos(psi) in [cos_alpha, 1] of (a - b u) / L^3, L^2 = a^2 + b^2 - 2abu.
  auto shell = [&](double b) {
    auto antiderivative = [&](double u) {
      const double l = std::sqrt(a * a + b * b - 2.0 * a * b * u);
      return (-l / (a * b) + (a * a - b * b) / (a * b * l)) / (2.0 * a);
    };
    return 2.0 * std::numbers::pi * b * b * (1.0 / (a * a) - antiderivative(cos_alpha));
  };
  const int n = 2000;
  const double step = h / n;
  double sum = shell(r) + shell(a);
  for (int i = 1; i < n; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * shell(r + i * step);
  return 6.673 * 2.67 * sum * step / 3.0;
}

TEST(SphericalCap, AgreesWithIndependentQuadrature) {
  struct Case {
    double radius, caprad, height;
  };
  for (const Case c : {Case{6371, 166.7, 1.0}, Case{6371, 166.7, 0.1}, Case{6371, 50.0, 2.5},
                       Case{6371, 10007.0, 1.0}, Case{3390, 400.0, 4.0}}) {
    EXPECT_NEAR(gscap(c.radius, c.caprad, c.height),
                cap_by_quadrature(c.radius, c.caprad, c.height), 1e-5)
        << c.radius << " " << c.caprad << " " << c.height;
  }
}

TEST(SphericalCap, DocumentedValues) {
  EXPECT_NEAR(gscap(6371, 166.7, 1.0), 113.05777, 1e-5);
  EXPECT_NEAR(gscap(6371, 166.7, 0.1), 11.33761, 1e-5);
  EXPECT_NEAR(gscap(6371, 166.7, 0.0), 0.0, 1e-9);
  EXPECT_NEAR(gscap(6371, 10007.0, 1.0), 191.05916, 1e-5);
}

TEST(SphericalCap, OutOfRangeRadiusAndCapTakeTheDefaults) {
  const double reference = gscap(6371, 166.7, 1.0);
  for (double radius : {0.0, -5.0, 0.001, 1e6})
    EXPECT_EQ(gscap(radius, 166.7, 1.0), reference) << radius;
  for (double caprad : {0.001, 0.0, -3.0, 10008.0})
    EXPECT_EQ(gscap(6371, caprad, 1.0), reference) << caprad;
  // The quarter circumference follows the radius in use.
  EXPECT_EQ(gscap(1000, 1600.0, 1.0), gscap(1000, 166.7, 1.0));
  EXPECT_NE(gscap(1000, 1500.0, 1.0), gscap(1000, 166.7, 1.0));
}

}  // namespace

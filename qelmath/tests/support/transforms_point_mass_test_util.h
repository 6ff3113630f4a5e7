// Fields known in closed form for the transform driver's end-to-end tests: a point mass
// 100 m below the centre of a 201 x 151 grid of 10 m cells (G*m = 1; x east, y north,
// z down) and dipoles induced by a field of any direction at the same depth.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "transform_grids_test_util.h"

namespace point_mass_test {

using transform_grids_test::TestGrid;

constexpr int32_t kNx = 201, kNy = 151;
constexpr double kCell = 10.0, kDepth = 100.0;
constexpr double kPi = 3.141592653589793;
constexpr int32_t kMargin = 20;  // cells left out of the comparisons at each edge

using Field = std::function<double(double x, double y)>;

inline double x_of(int32_t c) { return (c - kNx / 2) * kCell; }
inline double y_of(int32_t r) { return (r - kNy / 2) * kCell; }

inline TestGrid sampled(const Field& f, int32_t sense = 1) {
  TestGrid g{kNx, kNy, sense};
  g.x0 = -1000.0;
  g.y0 = -750.0;
  g.dx = g.dy = kCell;
  g.z.resize(static_cast<size_t>(kNx * kNy));
  for (int32_t r = 0; r < kNy; ++r)
    for (int32_t c = 0; c < kNx; ++c) g.at(c, r) = static_cast<float>(f(x_of(c), y_of(r)));
  return g;
}

inline Field gravity(double depth) {
  return
      [depth](double x, double y) { return depth / std::pow(x * x + y * y + depth * depth, 1.5); };
}

inline double r5(double x, double y) { return std::pow(x * x + y * y + kDepth * kDepth, 2.5); }
// Derivatives of the point mass's attraction.
inline double gx(double x, double y) { return -3 * kDepth * x / r5(x, y); }
inline double gy(double x, double y) { return -3 * kDepth * y / r5(x, y); }
inline double gz(double x, double y) { return (2 * kDepth * kDepth - x * x - y * y) / r5(x, y); }

struct Vec {
  double x, y, z;
};
inline Vec unit(double incl, double decl) {
  const double i = incl * kPi / 180.0, d = decl * kPi / 180.0;
  return {std::cos(i) * std::sin(d), std::cos(i) * std::cos(d), std::sin(i)};
}
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The field of a dipole induced along f, seen at (x, y, 0).
inline Vec induced(Vec f, double x, double y) {
  const Vec r{x, y, -kDepth};
  const double d = std::sqrt(dot(r, r));
  const Vec u{r.x / d, r.y / d, r.z / d};
  const double mr = dot(f, u), d3 = d * d * d;
  return {(3 * mr * u.x - f.x) / d3, (3 * mr * u.y - f.y) / d3, (3 * mr * u.z - f.z) / d3};
}

// Total-field anomaly of a dipole induced by the field direction f.
inline Field total_field(Vec f) {
  return [f](double x, double y) { return dot(f, induced(f, x, y)); };
}

// Largest difference on the interior relative to the largest expected magnitude there.
inline double relative_error(const TestGrid& got, const Field& want) {
  double worst = 0.0, peak = 0.0;
  for (int32_t r = kMargin; r < kNy - kMargin; ++r)
    for (int32_t c = kMargin; c < kNx - kMargin; ++c) {
      const double w = want(x_of(c), y_of(r));
      peak = std::max(peak, std::fabs(w));
      worst = std::max(worst, std::fabs(got.at(c, r) - w));
    }
  return worst / peak;
}

}  // namespace point_mass_test

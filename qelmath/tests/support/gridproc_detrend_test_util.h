// Helpers for the detrending tests: grids from a formula with dummies where it says so,
// and an independent least-squares plane through a list of points.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "gridresample_test_util.h"

namespace detrend_test {

constexpr float kDummy = -1.0E32f;

struct Point {
  double x, y, z;
};

// Normal equations solved by Cramer's rule in long double on the raw sums.
inline std::array<double, 3> reference_plane(const std::vector<Point>& pts) {
  long double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sz = 0, szx = 0, szy = 0;
  for (const Point& p : pts) {
    const long double x = p.x, y = p.y, z = p.z;
    n += 1, sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
    sz += z, szx += z * x, szy += z * y;
  }
  auto det3 = [](long double a, long double b, long double c, long double d, long double e,
                 long double f, long double g, long double h, long double i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  };
  const long double d = det3(n, sx, sy, sx, sxx, sxy, sy, sxy, syy);
  return {static_cast<double>(det3(sz, sx, sy, szx, sxx, sxy, szy, sxy, syy) / d),
          static_cast<double>(det3(n, sz, sy, sx, szx, sxy, sy, szy, syy) / d),
          static_cast<double>(det3(n, sx, sz, sx, sxx, szx, sy, sxy, szy) / d)};
}

// A grid of 4-byte reals: cell (c, r), r from the south, holds f(c, r).
inline void write_real_grid(const std::filesystem::path& p, int ne, int nv, int kx, double dx,
                            double dy, const std::function<double(int, int)>& f) {
  qel::geosoft::Header h = gridfile_test::real_header(ne, nv, kx);
  h.de = dx, h.dv = dy, h.x0 = 1000.0, h.y0 = 5000.0;
  resample_test::write_formula_grid<float>(p, h, f);
}

}  // namespace detrend_test

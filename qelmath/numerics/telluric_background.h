// Background (telluric) curve over one channel from three time and value estimates per
// window: a spline through all estimates over the quiet parts, a quadratic through each
// window's three values over the rest.
#pragma once

#include <cstdint>

namespace qel {

// Writes the quadratic through (i1, y1), (i2, y2), (i3, y3) at samples i1..i3 of `out`
// (element at(i), i the sample index). Nothing when i3 < i1; where the three do not
// determine a quadratic (i2 at an end, or one sample) the straight line from (i1, y1) to
// (i3, y3) is written.
template <typename At>
void write_quadratic(int32_t i1, int32_t i2, int32_t i3, double y1, double y2, double y3, At at);

struct TelluricRequest {
  int32_t mode = 0;  // 0: spline over I1..I2 and quadratic after; else quadratics only
  int32_t L = 1;     // leading dimension of the window tables
  int32_t row = 1;
  int32_t m = 0;  // windows
  int32_t B = 1;  // leading dimension of the records, the coefficient copy and the curve
  const int32_t* I1 = nullptr;
  const int32_t* I2 = nullptr;
  const int32_t* I3 = nullptr;
  double* positions = nullptr;     // 3m, work
  double* coef = nullptr;          // 4 x 3m, work
  const float* records = nullptr;  // 6 singles per (row, k)
  double* coef_out = nullptr;      // 4 doubles per (row, j)
  float* curve = nullptr;          // (row, i)
};

void evaluate_telluric(const TelluricRequest& r);

template <typename At>
void write_quadratic(int32_t i1, int32_t i2, int32_t i3, double y1, double y2, double y3, At at) {
  if (i3 < i1) return;
  const int32_t d = i3 - i1, d2 = i2 - i1;
  const double det =
      static_cast<double>(static_cast<float>(d2) * static_cast<float>(d)) * (i3 - i2);
  if (det == 0.0) {
    for (int32_t k = 0; k <= d; ++k)
      at(i1 + k) = static_cast<float>(d == 0 ? y1 : y1 + (y3 - y1) * k / d);
    return;
  }
  const double Y2 = y2 - y1, Y3 = y3 - y1;
  const double a1 = (double(d) * d * Y2 - double(d2) * d2 * Y3) / det;
  const double a2 = -(d * Y2 - d2 * Y3) / det;
  for (int32_t k = 0; k <= d; ++k) at(i1 + k) = static_cast<float>(y1 + k * (a1 + a2 * k));
}

}  // namespace qel

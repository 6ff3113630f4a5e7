// The telluric background curve: the not-a-knot spline through the estimates of all
// windows, copied out, and evaluated over each window's quiet part; quadratics over the
// rest.
#include "numerics/telluric_background.h"

#include <span>

#include "numerics/cubic_spline.h"

namespace qel {

void evaluate_telluric(const TelluricRequest& r) {
  const auto B = static_cast<size_t>(r.B);
  const size_t row = static_cast<size_t>(r.row - 1);
  auto record = [&](int32_t k) { return r.records + 6 * (row + static_cast<size_t>(k - 1) * B); };
  auto window = [&](const int32_t* t, int32_t k) {
    return t[row + static_cast<size_t>(k - 1) * static_cast<size_t>(r.L)];
  };
  auto curve = [&](int32_t i) -> float& { return r.curve[row + static_cast<size_t>(i - 1) * B]; };

  const auto n = static_cast<size_t>(3 * r.m);
  for (int32_t k = 1; k <= r.m; ++k)
    for (int32_t p = 0; p < 3; ++p) {
      const size_t j = 3 * static_cast<size_t>(k - 1) + static_cast<size_t>(p);
      r.positions[j] = record(k)[2 * p];
      r.coef[4 * j] = record(k)[2 * p + 1];
    }
  const std::span<const double> tau(r.positions, n);
  const std::span<double> c(r.coef, 4 * n);
  cubspl(tau, c, kSplineNotAKnot, kSplineNotAKnot);
  for (size_t j = 0; j < n; ++j)
    for (size_t q = 0; q < 4; ++q) r.coef_out[4 * (row + j * B) + q] = r.coef[4 * j + q];

  for (int32_t k = 1; k <= r.m; ++k) {
    int32_t e = window(r.I1, k);
    if (r.mode == 0) {
      for (int32_t i = window(r.I1, k); i <= window(r.I2, k); ++i)
        curve(i) = static_cast<float>(cubval(tau, c, i));
      e = window(r.I2, k) + 1;
    }
    const int32_t i3 = window(r.I3, k);
    const float* rec = record(k);
    write_quadratic(e, (e + i3) / 2, i3, rec[1], rec[3], rec[5], curve);
  }
}

}  // namespace qel

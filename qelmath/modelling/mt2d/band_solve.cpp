#include "modelling/mt2d/band_solve.h"
#include "modelling/mt2d/single_complex.h"

#include <algorithm>

namespace qel::mt2d {

namespace {
using cfloat = std::complex<float>;

}  // namespace

void band_solve(int32_t n_eq, int32_t nb, cfloat* amat, cfloat* b, int32_t rows) {
  auto at = [&](int32_t n, int32_t d) -> cfloat& {
    return amat[static_cast<size_t>(n - 1) + static_cast<size_t>(d) * static_cast<size_t>(rows)];
  };
  const cfloat zero(0.0F, 0.0F);
  // A coupling whose real part alone is zero still couples (purely imaginary weights), so
  // only complex zero is passed over.
  auto last_d = [&](int32_t n) { return std::min(nb - 1, n_eq - n); };
  for (int32_t n = 1; n <= n_eq; ++n)
    for (int32_t d = 1; d <= last_d(n); ++d) {
      if (at(n, d) == zero) continue;
      const cfloat f = divide(at(n, d), at(n, 0));
      for (int32_t e = d; e <= last_d(n); ++e) at(n + d, e - d) -= f * at(n, e);
      at(n, d) = f;
    }
  for (int32_t n = 1; n <= n_eq; ++n)
    for (int32_t d = 1; d <= last_d(n); ++d)
      if (at(n, d) != zero) b[n + d - 1] -= at(n, d) * b[n - 1];
  for (int32_t n = 1; n <= n_eq; ++n) b[n - 1] = divide(b[n - 1], at(n, 0));
  for (int32_t n = n_eq - 1; n >= 1; --n)
    for (int32_t d = 1; d <= last_d(n); ++d)
      if (at(n, d) != zero) b[n - 1] -= at(n, d) * b[n + d - 1];
}

}  // namespace qel::mt2d

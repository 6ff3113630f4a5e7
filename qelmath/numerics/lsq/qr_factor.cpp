#include "numerics/lsq/qr_factor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/lsq/norm_jacobian.h"

namespace qel::lsq {

namespace {
float column_norm(ColMajor a, size_t col, size_t from, size_t m) {
  if (from >= m) return 0.0f;
  return enorm({&a(from, col), m - from});
}
}  // namespace

void qrfac(size_t m, size_t n, ColMajor a, bool pivot, std::span<int32_t> ipvt,
           std::span<float> rdiag, std::span<float> acnorm, std::span<float> wa) {
  for (size_t j = 0; j < n; ++j) {
    acnorm[j] = column_norm(a, j, 0, m);
    rdiag[j] = acnorm[j];
    wa[j] = acnorm[j];
    if (pivot) ipvt[j] = static_cast<int32_t>(j);
  }
  const size_t minmn = std::min(m, n);
  for (size_t j = 0; j < minmn; ++j) {
    if (pivot) {
      // Only a strictly larger norm moves the pivot, so ties keep the earlier column.
      size_t kmax = j;
      for (size_t k = j; k < n; ++k)
        if (rdiag[k] > rdiag[kmax]) kmax = k;
      if (kmax != j) {
        for (size_t i = 0; i < m; ++i) std::swap(a(i, j), a(i, kmax));
        rdiag[kmax] = rdiag[j];
        wa[kmax] = wa[j];
        std::swap(ipvt[j], ipvt[kmax]);
      }
    }
    float ajnorm = column_norm(a, j, j, m);
    if (ajnorm != 0.0f) {
      if (a(j, j) < 0.0f) ajnorm = -ajnorm;
      for (size_t i = j; i < m; ++i) a(i, j) /= ajnorm;
      a(j, j) += 1.0f;
      for (size_t k = j + 1; k < n; ++k) {
        float sum = 0.0f;
        for (size_t i = j; i < m; ++i) sum += a(i, j) * a(i, k);
        const float temp = sum / a(j, j);
        for (size_t i = j; i < m; ++i) a(i, k) -= temp * a(i, j);
        if (!pivot || rdiag[k] == 0.0f) continue;
        const float t = a(j, k) / rdiag[k];
        rdiag[k] *= std::sqrt(std::max(0.0f, 1.0f - t * t));
        const float ratio = rdiag[k] / wa[k];
        // The downdated norm has lost too many digits: compute it afresh.
        if (0.05f * ratio * ratio <= kEpsMachine) {
          rdiag[k] = column_norm(a, k, j + 1, m);
          wa[k] = rdiag[k];
        }
      }
    }
    rdiag[j] = -ajnorm;
  }
}

}  // namespace qel::lsq

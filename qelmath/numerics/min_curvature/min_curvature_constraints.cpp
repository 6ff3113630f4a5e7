// Data equations of the minimum-curvature relaxation: the data gathered at each node
// become its flag and the coefficients of its off-node data equation.
#include <cmath>

#include "numerics/min_curvature/min_curvature.h"

namespace qel::minc {

void set_data_constraints(bool start_at_data, float weighting, float empty_marker, int32_t nx,
                          int32_t ny, float* grid, int32_t* flags, float* records) {
  const size_t n = static_cast<size_t>(nx) * static_cast<size_t>(ny);
  for (size_t k = 0; k < n; ++k) {
    float* r = records + 6 * k;
    if (r[0] == empty_marker) continue;
    if (weighting > 0.0f) {
      const float dx = r[1] / r[0], dy = r[2] / r[0];
      r[5] = r[5] / r[0];
      r[1] = dx;
      r[2] = dy;
      r[0] = dx * dx + dy * dy;
    }
    if (r[0] <= 1.0e-4f) {
      grid[k] = r[5];
      flags[k] = -1;
      continue;
    }
    // An offset of exactly 0 counts as lying on the positive side.
    const bool east = r[1] >= 0.0f, north = r[2] >= 0.0f;
    flags[k] = north ? (east ? 1 : 2) : (east ? 4 : 3);
    if (start_at_data) grid[k] = r[5];
  }

  for (int32_t j = 3; j <= ny - 2; ++j) {
    for (int32_t i = 3; i <= nx - 2; ++i) {
      const size_t k =
          static_cast<size_t>(j - 1) * static_cast<size_t>(nx) + static_cast<size_t>(i - 1);
      if (flags[k] <= 0) continue;
      float* r = records + 6 * k;
      const float xi = std::fabs(r[1]), eta = std::fabs(r[2]);
      const float A = xi * (1.0f + xi + 2.0f * eta);
      const float D = 4.0f / (eta + eta * eta + A);
      const float B = xi * D;
      const float Kc = A * D / 2.0f - 1.0f;
      const float P = (1.0f + eta) * B - 2.0f * Kc;
      const float Rc = Kc - B + P;
      const float Tc = 2.0f - eta * eta * D + B - 2.0f * Kc - P;
      const float Dz = D * r[5];
      r[0] = Rc;
      r[1] = Tc;
      r[2] = P;
      r[3] = Kc;
      r[4] = Dz;
      r[5] = 1.0f / (1.0f + Rc + Tc + D + Kc + P);
    }
  }
}

}  // namespace qel::minc

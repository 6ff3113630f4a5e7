#include "numerics/lsq/svd_householder.h"

#include <cmath>

namespace qel::lsq {

void bidiagonalise(ColMajor a, const SvdShape& shape, const SvdWork& work) {
  const size_t m = shape.m, n = shape.n, ncol = shape.n + shape.nrhs;
  work.bsuper[0] = 0.0f;
  for (size_t k = 0; k < n; ++k) {
    // Left reflection of column k, right-hand sides included.
    float z = 0.0f;
    for (size_t i = k; i < m; ++i) z += a(i, k) * a(i, k);
    if (z <= kSvdTiny) {
      work.bdiag[k] = 0.0f;
    } else {
      const float r = std::sqrt(z);
      work.bdiag[k] = r;
      const float w = std::fabs(a(k, k));
      a(k, k) = sign_of(a(k, k)) * (r + w);
      const float scale = r * (r + w);
      for (size_t j = k + 1; j < ncol; ++j) {
        float q = 0.0f;
        for (size_t i = k; i < m; ++i) q += a(i, k) * a(i, j);
        q /= scale;
        for (size_t i = k; i < m; ++i) a(i, j) -= q * a(i, k);
      }
      // Makes the bidiagonal element +r rather than -sign * r.
      const float flip = -sign_of(a(k, k));
      for (size_t j = k + 1; j < ncol; ++j) a(k, j) *= flip;
    }
    if (k + 1 == n) break;

    // Right reflection of row k.
    z = 0.0f;
    for (size_t j = k + 1; j < n; ++j) z += a(k, j) * a(k, j);
    if (z <= kSvdTiny) {
      work.bsuper[k + 1] = 0.0f;
      continue;
    }
    const float r = std::sqrt(z);
    work.bsuper[k + 1] = r;
    const float w = std::fabs(a(k, k + 1));
    a(k, k + 1) = sign_of(a(k, k + 1)) * (r + w);
    const float scale = r * (r + w);
    for (size_t i = k + 1; i < m; ++i) {
      float q = 0.0f;
      for (size_t j = k + 1; j < n; ++j) q += a(k, j) * a(i, j);
      q /= scale;
      for (size_t j = k + 1; j < n; ++j) a(i, j) -= q * a(k, j);
    }
    const float flip = -sign_of(a(k, k + 1));
    for (size_t i = k + 1; i < m; ++i) a(i, k + 1) *= flip;
  }
}

void back_transform_u(ColMajor a, const SvdShape& shape, const SvdWork& work, ColMajor u) {
  for (size_t k = shape.n; k-- > 0;) {
    if (work.bdiag[k] == 0.0f) continue;
    const float q = -sign_of(a(k, k));
    for (size_t j = 0; j < shape.nu; ++j) u(k, j) *= q;
    const float scale = std::fabs(a(k, k)) * work.bdiag[k];
    for (size_t j = 0; j < shape.nu; ++j) {
      float t = 0.0f;
      for (size_t i = k; i < shape.m; ++i) t += a(i, k) * u(i, j);
      t /= scale;
      for (size_t i = k; i < shape.m; ++i) u(i, j) -= t * a(i, k);
    }
  }
}

void back_transform_v(ColMajor a, const SvdShape& shape, const SvdWork& work, ColMajor v) {
  for (size_t k1 = shape.n; k1-- > 1;) {
    if (work.bsuper[k1] == 0.0f) continue;
    const size_t k = k1 - 1;
    const float q = -sign_of(a(k, k1));
    for (size_t j = 0; j < shape.nv; ++j) v(k1, j) *= q;
    const float scale = std::fabs(a(k, k1)) * work.bsuper[k1];
    for (size_t j = 0; j < shape.nv; ++j) {
      float t = 0.0f;
      for (size_t i = k1; i < shape.n; ++i) t += a(k, i) * v(i, j);
      t /= scale;
      for (size_t i = k1; i < shape.n; ++i) v(i, j) -= t * a(k, i);
    }
  }
}

}  // namespace qel::lsq

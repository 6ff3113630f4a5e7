#include "numerics/lsq/matrix_utils.h"

#include <algorithm>
#include <cmath>

namespace qel::lsq {

namespace {

// Terms below zero and the rest summed apart, so that cancellation happens once.
struct SplitSum {
  float positive = 0.0f, negative = 0.0f;
  void add(float term) {
    if (term < 0.0f)
      negative += term;
    else
      positive += term;
  }
  float value() const { return positive + negative; }
};

size_t idx(int32_t i, int32_t j, int32_t rows) {
  return static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(rows);
}

}  // namespace

void vector_min_max(std::span<const float> values, MinMax& mm, bool init) {
  if (init) {
    if (values.empty()) return;
    mm = {values[0], values[0], 0, 0};
  }
  for (size_t i = 0; i < values.size(); ++i) {
    if (mm.vmin > values[i]) {
      mm.vmin = values[i];
      mm.imin = static_cast<int32_t>(i);
    } else if (values[i] > mm.vmax) {
      mm.vmax = values[i];
      mm.imax = static_cast<int32_t>(i);
    }
  }
}

MinMax vector_min_max(std::span<const float> values) {
  MinMax mm;
  vector_min_max(values, mm, true);
  return mm;
}

void matrix_product(const float* a, int32_t nra, int32_t nca, const float* b, int32_t nrb,
                    int32_t ncb, float* c) {
  if (nca <= 0 || nca != nrb || ncb <= 0) return;
  for (int32_t k = 0; k < ncb; ++k)
    for (int32_t i = 0; i < nra; ++i) {
      SplitSum s;
      for (int32_t j = 0; j < nca; ++j) s.add(a[idx(i, j, nra)] * b[idx(j, k, nrb)]);
      c[idx(i, k, nra)] = s.value();
    }
}

void matrix_transpose_times_vector(const float* a, int32_t m, int32_t n, const float* x, int32_t mx,
                                   float* y) {
  if (m <= 0 || m != mx || n <= 0) return;
  for (int32_t j = 0; j < n; ++j) {
    SplitSum s;
    for (int32_t i = 0; i < m; ++i) s.add(a[idx(i, j, m)] * x[i]);
    y[j] = s.value();
  }
}

void matrix_transpose_product(const float* a, int32_t nra, int32_t nca, const float* b, int32_t nrb,
                              int32_t ncb, float* c) {
  if (nra <= 0 || nra != nrb || ncb <= 0) return;
  for (int32_t k = 0; k < ncb; ++k)
    for (int32_t j = 0; j < nca; ++j) {
      SplitSum s;
      for (int32_t i = 0; i < nra; ++i) s.add(a[idx(i, j, nra)] * b[idx(i, k, nrb)]);
      c[idx(j, k, nca)] = s.value();
    }
}

void gram_matrix(const float* a, int32_t nr, int32_t nc, float* c) {
  for (int32_t k = 0; k < nc; ++k)
    for (int32_t j = 0; j < nc; ++j) {
      SplitSum s;
      for (int32_t i = 0; i < nr; ++i) s.add(a[idx(i, j, nr)] * a[idx(i, k, nr)]);
      c[idx(j, k, nc)] = s.value();
    }
}

void normalise_columns(float* a, int32_t nrow, int32_t ncol, float* factor) {
  if (nrow < 1) return;
  for (int32_t j = 0; j < ncol; ++j) {
    const std::span<float> col(a + idx(0, j, nrow), static_cast<size_t>(nrow));
    const MinMax mm = vector_min_max(col);
    float f = std::max(std::fabs(mm.vmax), std::fabs(mm.vmin));
    if (f < 1.0e-10f) f = 1.0f;
    f = 1.0f / f;
    factor[j] = f;
    for (float& v : col) v *= f;
  }
}

float vector_angle_degrees(float dot, float normprod) {
  if (dot * dot > normprod * normprod) return kNoAngle;
  constexpr float kDegreesPerRadian = 57.29578f;
  return std::atan2(std::sqrt(normprod * normprod - dot * dot), dot) * kDegreesPerRadian;
}

int32_t identity_digits(const float* a, int32_t n) {
  float e = 0.0f;
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) {
      const float v = a[idx(i, j, n)];
      e = std::max(e, std::fabs(i == j ? v - 1.0f : v));
    }
  if (e > 1.0e-15f) return static_cast<int32_t>(0.5f - std::log10(e));
  return 15;
}

float strided_dot(const float* x, int32_t incx, const float* y, int32_t incy, int32_t n) {
  SplitSum s;
  for (int32_t i = 0; i < n; ++i)
    s.add(x[static_cast<ptrdiff_t>(i) * incx] * y[static_cast<ptrdiff_t>(i) * incy]);
  return s.value();
}

float abs_cosine(int32_t n, const float* x, const float* y) {
  float sxx = 0.0f, syy = 0.0f, sxy = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    sxx += x[i] * x[i];
    syy += y[i] * y[i];
    sxy += x[i] * y[i];
  }
  const float p = sxx * syy;
  if (p < 1.0e-30f) return 0.0f;
  return std::fabs(sxy) / std::sqrt(p);
}

}  // namespace qel::lsq

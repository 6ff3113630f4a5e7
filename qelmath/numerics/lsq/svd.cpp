#include "numerics/lsq/svd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/lsq/svd_householder.h"

namespace qel::lsq {

namespace {

// Relative precision of the negligibility threshold.
constexpr float kEta = 1.5e-8f;
// Sweeps allowed for one singular value; finite input needs a handful, non-finite input
// would otherwise sweep for ever.
constexpr int kMaxSweeps = 75;

struct Rotation {
  float cs, sn;
};

// The rotation that turns (f, h) onto the first axis, with length w. Both zero (an exactly
// rank-deficient bidiagonal) needs no rotation; dividing would fill the result with NaN.
Rotation rotation_onto(float f, float h, float w) {
  if (w == 0.0f) return {1.0f, 0.0f};
  return {f / w, h / w};
}

// Columns c1 and c2 of a matrix, rows 0..rows-1: (a, b) -> (a cs + b sn, b cs - a sn).
void rotate_columns(ColMajor x, size_t rows, size_t c1, size_t c2, Rotation g) {
  for (size_t p = 0; p < rows; ++p) {
    const float a = x(p, c1), b = x(p, c2);
    x(p, c1) = a * g.cs + b * g.sn;
    x(p, c2) = b * g.cs - a * g.sn;
  }
}

// Rows r1 and r2 of the right-hand-side columns, rotated the same way.
void rotate_rhs(ColMajor a, const SvdShape& shape, size_t r1, size_t r2, Rotation g) {
  for (size_t j = shape.n; j < shape.n + shape.nrhs; ++j) {
    const float x = a(r1, j), y = a(r2, j);
    a(r1, j) = x * g.cs + y * g.sn;
    a(r2, j) = y * g.cs - x * g.sn;
  }
}

class BidiagonalQr {
 public:
  BidiagonalQr(ColMajor a, const SvdShape& shape, std::span<float> s, std::span<float> t,
               ColMajor u, ColMajor v, float eps)
      : a_(a), shape_(shape), s_(s), t_(t), u_(u), v_(v), eps_(eps) {}

  // Diagonalises the bidiagonal form; false when a singular value will not converge.
  bool run() {
    for (size_t k = shape_.n; k-- > 0;) {
      int sweeps = 0;
      for (;;) {
        const size_t l = split(k);
        if (l == k) break;
        if (++sweeps > kMaxSweeps) return false;
        sweep(l, k);
      }
      if (s_[k] < 0.0f) {
        s_[k] = -s_[k];
        if (shape_.nv != 0)
          for (size_t p = 0; p < shape_.n; ++p) v_(p, k) = -v_(p, k);
      }
    }
    return true;
  }

 private:
  // The first l (from k down) whose superdiagonal is negligible; cancels t(l) first when
  // it is s(l-1) that is negligible instead.
  size_t split(size_t k) {
    for (size_t l = k;; --l) {
      // t(0) is always 0; stopping there unconditionally also keeps NaN thresholds in bounds.
      if (l == 0 || std::fabs(t_[l]) <= eps_) return l;
      if (std::fabs(s_[l - 1]) <= eps_) {
        cancel(l, k);
        return l;
      }
    }
  }

  void cancel(size_t l, size_t k) {
    Rotation g{0.0f, 1.0f};
    for (size_t i = l; i <= k; ++i) {
      const float f = g.sn * t_[i];
      t_[i] = g.cs * t_[i];
      if (std::fabs(f) <= eps_) break;
      const float h = s_[i];
      const float w = std::sqrt(f * f + h * h);
      s_[i] = w;
      g = {h / w, -f / w};
      if (shape_.nu != 0) rotate_columns(u_, shape_.n, l - 1, i, g);
      if (shape_.nrhs > 0) rotate_rhs(a_, shape_, l - 1, i, g);
    }
  }

  // One implicit-shift QR sweep over rows l..k.
  void sweep(size_t l, size_t k) {
    const float w0 = s_[k];
    float x = s_[l];
    float y = s_[k - 1];
    float g = t_[k - 1];
    float h = t_[k];
    float f = ((y - w0) * (y + w0) + (g - h) * (g + h)) / (2.0f * h * y);
    g = std::sqrt(f * f + 1.0f);
    if (f < 0.0f) g = -g;
    f = ((x - w0) * (x + w0) + h * (y / (f + g) - h)) / x;

    Rotation r{1.0f, 1.0f};
    for (size_t i = l + 1; i <= k; ++i) {
      g = t_[i];
      y = s_[i];
      h = r.sn * g;
      g = r.cs * g;
      float w = std::sqrt(h * h + f * f);
      t_[i - 1] = w;
      r = rotation_onto(f, h, w);
      f = x * r.cs + g * r.sn;
      g = g * r.cs - x * r.sn;
      h = y * r.sn;
      y = y * r.cs;
      if (shape_.nv != 0) rotate_columns(v_, shape_.n, i - 1, i, r);
      w = std::sqrt(h * h + f * f);
      s_[i - 1] = w;
      r = rotation_onto(f, h, w);
      f = r.cs * g + r.sn * y;
      x = r.cs * y - r.sn * g;
      if (shape_.nu != 0) rotate_columns(u_, shape_.n, i - 1, i, r);
      if (shape_.nrhs > 0) rotate_rhs(a_, shape_, i - 1, i, r);
    }
    t_[l] = 0.0f;
    t_[k] = f;
    s_[k] = x;
  }

  ColMajor a_;
  const SvdShape& shape_;
  std::span<float> s_, t_;
  ColMajor u_, v_;
  float eps_;
};

// Decreasing order; each pass takes the first position of the largest value, so ties
// keep their order except for the one exchanged.
void sort_decreasing(ColMajor a, const SvdShape& shape, std::span<float> s, ColMajor u,
                     ColMajor v) {
  for (size_t k = 0; k < shape.n; ++k) {
    size_t j = k;
    float best = -1.0f;
    for (size_t i = k; i < shape.n; ++i)
      if (s[i] > best) {
        best = s[i];
        j = i;
      }
    if (j == k) continue;
    std::swap(s[j], s[k]);
    if (shape.nv != 0)
      for (size_t p = 0; p < shape.n; ++p) std::swap(v(p, j), v(p, k));
    if (shape.nu != 0)
      for (size_t p = 0; p < shape.n; ++p) std::swap(u(p, j), u(p, k));
    for (size_t c = shape.n; c < shape.n + shape.nrhs; ++c) std::swap(a(j, c), a(k, c));
  }
}

bool shape_ok(const SvdShape& sh, size_t lda, size_t ldv) {
  if (sh.n < 1 || sh.m < sh.n || lda < sh.m) return false;
  if (sh.nu != 0 && (sh.nu < sh.n || sh.nu > sh.m)) return false;
  if (sh.nv != 0 && (sh.nv != sh.n || ldv < sh.n)) return false;
  return true;
}

}  // namespace

int32_t singular_value_decomp(ColMajor a, const SvdShape& shape, std::span<float> s, ColMajor u,
                              ColMajor v, const SvdWork& work) {
  if (!shape_ok(shape, a.ld, v.ld)) return kSvdBadShape;
  const size_t n = shape.n;
  bidiagonalise(a, shape, work);

  float big = 0.0f;
  for (size_t k = 0; k < n; ++k) {
    s[k] = work.bdiag[k];
    work.tsuper[k] = work.bsuper[k];
    big = std::max(big, work.bdiag[k] + work.bsuper[k]);
  }
  const float eps = kEta * big;

  for (size_t j = 0; j < shape.nu; ++j) {
    for (size_t i = 0; i < shape.m; ++i) u(i, j) = 0.0f;
    u(j, j) = 1.0f;
  }
  for (size_t j = 0; j < shape.nv; ++j) {
    for (size_t i = 0; i < n; ++i) v(i, j) = 0.0f;
    v(j, j) = 1.0f;
  }

  if (!BidiagonalQr(a, shape, s, work.tsuper, u, v, eps).run()) return kSvdNoConvergence;
  sort_decreasing(a, shape, s, u, v);
  if (shape.nu != 0) back_transform_u(a, shape, work, u);
  if (shape.nv != 0 && n >= 2) back_transform_v(a, shape, work, v);
  return kSvdDone;
}

int32_t singular_value_decomp_uv(float* a, size_t m, size_t n, std::span<float> s, float* u,
                                 float* v, std::span<float> work) {
  const SvdWork w{work.subspan(0, n), work.subspan(n, n), work.subspan(2 * n, n)};
  return singular_value_decomp({a, m}, {m, n, 0, n, n}, s, {u, m}, {v, n}, w);
}

}  // namespace qel::lsq

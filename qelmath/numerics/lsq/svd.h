// Singular value decomposition A = U diag(S) V^T of a real m x n matrix (m >= n) by
// Householder bidiagonalisation and implicit-shift QR sweeps, in single precision.
#pragma once

#include <cstdint>
#include <span>

#include "numerics/lsq/residuals.h"

namespace qel::lsq {

struct SvdShape {
  size_t m = 0;     // rows, at least n
  size_t n = 0;     // columns of the matrix, at least 1
  size_t nrhs = 0;  // right-hand-side columns stored after the n columns of a
  size_t nu = 0;    // columns of U to form: 0 or n..m
  size_t nv = 0;    // columns of V to form: 0 or n
};

// The three work vectors of n values each.
struct SvdWork {
  std::span<float> bdiag, bsuper, tsuper;
};

enum SvdStatus : int32_t {
  kSvdDone = 0,
  kSvdBadShape = -1,       // arguments outside the shape contract; nothing written
  kSvdNoConvergence = -2,  // a sweep limit was reached (non-finite input)
};

// Decomposes columns 0..n-1 of a (leading dimension a.ld, shared by u) into s (sorted,
// decreasing, non-negative), u and v (leading dimension v.ld), so that
// A v(:, j) = s(j) u(:, j). The right-hand sides in columns n..n+nrhs-1 of a carry
// every left transformation: rows 0..n-1 of them hold U^T B on return. a is
// overwritten by the Householder vectors.
int32_t singular_value_decomp(ColMajor a, const SvdShape& shape, std::span<float> s, ColMajor u,
                              ColMajor v, const SvdWork& work);

// The common case: a is m x n with leading dimension m, u m x n, v n x n, work 3n values.
int32_t singular_value_decomp_uv(float* a, size_t m, size_t n, std::span<float> s, float* u,
                                 float* v, std::span<float> work);

}  // namespace qel::lsq

// The Householder half of the singular value decomposition: reduction to upper
// bidiagonal form and the back-transformation of the singular vectors.
#pragma once

#include "numerics/lsq/svd.h"

namespace qel::lsq {

// A squared column or row norm at or below this is treated as zero: no reflection.
constexpr float kSvdTiny = 1.0e-31f;

inline float sign_of(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

// Reduces a to bidiagonal form: diagonal into work.bdiag, superdiagonal into
// work.bsuper (bsuper[0] = 0), the reflection vectors left in a.
void bidiagonalise(ColMajor a, const SvdShape& shape, const SvdWork& work);

// Applies the left reflections to u (columns 0..nu-1) and the right ones to v.
void back_transform_u(ColMajor a, const SvdShape& shape, const SvdWork& work, ColMajor u);
void back_transform_v(ColMajor a, const SvdShape& shape, const SvdWork& work, ColMajor v);

}  // namespace qel::lsq

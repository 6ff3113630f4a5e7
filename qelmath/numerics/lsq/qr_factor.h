// Householder QR factorisation with optional column pivoting, in single precision.
#pragma once

#include <cstdint>
#include <span>

#include "numerics/lsq/residuals.h"

namespace qel::lsq {

// Factors the m x n matrix a as Q R (with pivoting: a P = Q R). On return the strict
// upper trapezoid of a holds R without its diagonal, the lower trapezoid the Householder
// vectors; rdiag the diagonal of R, acnorm the input column norms. ipvt (0-based column
// numbers, column j of a P is column ipvt[j] of a) is written only when pivoting. wa is
// work of n values.
void qrfac(size_t m, size_t n, ColMajor a, bool pivot, std::span<int32_t> ipvt,
           std::span<float> rdiag, std::span<float> acnorm, std::span<float> wa);

}  // namespace qel::lsq

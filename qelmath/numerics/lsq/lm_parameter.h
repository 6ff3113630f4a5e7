// The damped least-squares solve on a QR factorisation and the search for the
// Levenberg-Marquardt parameter that meets a step bound.
#pragma once

#include <cstdint>
#include <span>

#include "numerics/lsq/residuals.h"

namespace qel::lsq {

// Solves A x = b, D x = 0 in the least-squares sense from the full upper triangle of r
// (R of A P = Q R, unchanged on return), ipvt (0-based), diag (D) and qtb (first n
// values of Q^T b). The strict lower triangle of r receives S^T without its diagonal,
// sdiag the diagonal of S with P^T (A^T A + D D) P = S^T S. wa is work of n values.
void qrsolv(size_t n, ColMajor r, std::span<const int32_t> ipvt, std::span<const float> diag,
            std::span<const float> qtb, std::span<float> x, std::span<float> sdiag,
            std::span<float> wa);

// Finds par >= 0 whose step x (A x = b, sqrt(par) D x = 0) has a scaled length
// |D x| within 10 percent of delta, or par = 0 when the Gauss-Newton step is already
// shorter than 1.1 delta; at most 10 trials. Arguments as for qrsolv; delta > 0 and
// every diag non-zero.
void lmpar(size_t n, ColMajor r, std::span<const int32_t> ipvt, std::span<const float> diag,
           std::span<const float> qtb, float delta, float& par, std::span<float> x,
           std::span<float> sdiag, std::span<float> wa1, std::span<float> wa2);

}  // namespace qel::lsq

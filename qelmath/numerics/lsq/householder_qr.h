// Householder QR factorisation with optional column pivoting and the least-squares
// products built on it, in double precision over the system's level-1 BLAS, with the
// argument meanings of LINPACK's DQRDC and DQRSL. Matrices are column-major with a
// leading dimension; column numbers in jpvt and the info result are 1-based, as there.
#pragma once

#include <cstdint>

namespace qel::lsq {

// Factors the n x p matrix x (leading dimension ldx) in place: R above the diagonal and
// on it, the reflectors below it with their leading parts in qraux (p values). job 0
// keeps the columns in order; any other job pivots: on entry jpvt[j] > 0 moves column j
// to the front, < 0 to the back, 0 leaves it free; free columns are taken in order of
// the largest remaining norm and jpvt returns the original column of each position.
// work holds p values (used only when pivoting).
void QR_FACTOR(double* x, int32_t ldx, int32_t n, int32_t p, double* qraux, int32_t* jpvt,
               double* work, int32_t job);

// With the factors of QR_FACTOR, computes what the decimal digits of job ABCDE select:
// A Q*y into qy, B (or A) Q'*y into qty, C the coefficients b (k values) of the
// least-squares fit of y by the first k columns, D the residual y - X*b into rsd, E the
// fitted values X*b into xb. y, qty, rsd (or y, qty, xb) may be one array. x is left as
// it came. Returns 0, or
// the 1-based index of the zero diagonal element of R met in the back substitution.
int32_t QR_LEAST_SQUARES(double* x, int32_t ldx, int32_t n, int32_t k, const double* qraux,
                         const double* y, double* qy, double* qty, double* b, double* rsd,
                         double* xb, int32_t job);

}  // namespace qel::lsq

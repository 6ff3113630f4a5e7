// Bounded-variable least squares (the active-set method of Stark and Parker, 1995):
// min ||A x - b|| subject to bl <= x <= bu, with a state vector that lets later calls
// start from the partition of an earlier solution.
#pragma once

#include <cstdint>

namespace qel::rhoplus {

// Dense least squares of the m x n matrix a (column-major, overwritten by its
// Householder reduction) and right-hand side b (overwritten) into x. Returns -2 when
// m < n (nothing done), -1 when a diagonal element of the triangular factor is exactly
// zero, and m - n otherwise.
double QRSOLVE(int32_t m, int32_t n, double* a, double* b, double* x);

// key 0: cold start (every variable at its lower bound); otherwise warm start from istate.
// a is m x n column-major (leading dimension m); act needs m x (min(m, n) + 2) values,
// zz m values, istate n + 1 entries (1..natbnd: variables at a bound, -j lower, +j upper;
// then the free ones; entry n + 1: natbnd). On success w[0] is the residual norm. Status
// 0, or -1021 (a lower bound above its upper), -1022 (no free variable), -1024 (warm start
// with more free variables than rows), -1025 (free set beyond m), -1026 (no convergence
// in 3 n outer iterations); each failure writes its message on the report.
void BVLS(int32_t key, int32_t m, int32_t n, const double* a, const double* b, const double* bl,
          const double* bu, double* x, double* w, double* act, double* zz, int32_t* istate,
          int32_t& loopa, int32_t& status);

}  // namespace qel::rhoplus

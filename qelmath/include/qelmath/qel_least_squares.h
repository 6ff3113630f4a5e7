/* Exported routines: non-linear least squares in single precision.
 *
 * The parameter vector X of LMDIF1 and NLSQ holds 4*N values: the N parameters, then
 * their lower limits, upper limits and typical magnitudes (the last three blocks only
 * steer the forward-difference steps and are never changed). The residual callback
 * fills FVEC (M values) at X (it reads the first N values only) and may set IFLAG
 * negative to stop the caller. Matrices are column-major with the leading dimension
 * given; IPVT holds 1-based column numbers. */
#ifndef QELMATH_QEL_LEAST_SQUARES_H
#define QELMATH_QEL_LEAST_SQUARES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*QEL_RESIDUALS)(const int32_t* m, const int32_t* n, const float* x, float* fvec,
                              int32_t* iflag);

/* Levenberg-Marquardt run that can pause every NREPORT successful iterations and be
 * continued with X, FVEC, ITER, PAR, XNORM and DELTA as returned; FVEC holds the
 * residuals at X on entry. INFO: -1 invalid input, other negatives the callback's stop
 * value, -1001 no work memory, 0 paused, 1 reduction within TOL, 2 step within TOL,
 * 4 zero gradient, 5 evaluation limit 200*(N+1), 6-8 TOL too small. */
void LMDIF1(QEL_RESIDUALS fcn, const int32_t* m, const int32_t* n, float* x, float* fvec,
            const float* tol, int32_t* info, int32_t* iter, const int32_t* nreport, float* par,
            float* xnorm, float* fnorm, float* gnorm, float* delta, const float* spare);

/* Euclidean norm of X(1..N), without scaling; 0 for N <= 0. */
float ENORM(const int32_t* n, const float* x);

/* Householder QR factorisation with optional column pivoting (PIVOT lowest bit). */
void QRFAC(const int32_t* m, const int32_t* n, float* a, const int32_t* lda, const int32_t* pivot,
           int32_t* ipvt, const int32_t* lipvt, float* rdiag, float* acnorm, float* wa);

/* Least-squares solution of A x = b, D x = 0 from the factorisation of QRFAC. */
void QRSOLV(const int32_t* n, float* r, const int32_t* ldr, const int32_t* ipvt, const float* diag,
            const float* qtb, float* x, float* sdiag, float* wa);

/* Levenberg-Marquardt parameter for the step bound DELTA. */
void LMPAR(const int32_t* n, float* r, const int32_t* ldr, const int32_t* ipvt, const float* diag,
           const float* qtb, const float* delta, float* par, float* x, float* sdiag, float* wa1,
           float* wa2, const void* spare);

/* Minimisation by damped singular-value steps. STATUS is written only on failure:
 * -1 invalid input (N < 1, M < N or TOL < 0), -2 the Jacobian could not be decomposed
 * (non-finite values), -1001 no work memory; callers preset it to 0. */
void NLSQ(QEL_RESIDUALS fcn, const int32_t* m, const int32_t* n, float* x, float* fvec,
          const float* tol, int32_t* iter, const void* spare1, float* lambda, float* fnorm,
          const void* spare2, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

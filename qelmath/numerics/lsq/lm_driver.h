// Levenberg-Marquardt minimisation of a sum of squares with a forward-difference
// Jacobian, in single precision, in runs that can pause and continue.
#pragma once

#include <cstdint>
#include <span>

#include "numerics/lsq/residuals.h"

namespace qel::lsq {

// The state of a run that travels in the caller's arguments between calls.
struct LmRun {
  int32_t iter = 0;    // successful iterations so far; 0 starts a new run
  float par = 0.0f;    // Levenberg-Marquardt parameter
  float xnorm = 0.0f;  // |D x|
  float fnorm = 0.0f;  // |fvec|
  float gnorm = 0.0f;  // scaled gradient norm at the last Jacobian
  float delta = 0.0f;  // step bound
};

// Result codes of lmdif1 (negative values other than kLmInvalid are the callback's own
// stop value).
enum LmInfo : int32_t {
  kLmInvalid = -1,
  kLmPaused = 0,
  kLmReductionTol = 1,
  kLmStepTol = 2,
  kLmGradientZero = 4,
  kLmEvaluationLimit = 5,
  kLmReductionPrecision = 6,
  kLmStepPrecision = 7,
  kLmGradientPrecision = 8,
  kLmNoMemory = -1001,
};

// Minimises |f(x)| over x[0..n) (x holds 4n values, see ParameterBlocks; only the first
// block changes) from the residuals fvec (m values) that the caller evaluated at x.
// Pauses with kLmPaused after a successful iteration that leaves run.iter a multiple of
// nreport (nreport 0 never pauses). On every return x and fvec are the last accepted
// point. Invalid input (n < 1, n > m, tol < 0 or arrays shorter than 4n and m) changes
// nothing.
int32_t lmdif1(const ResidualFn& fcn, int32_t m, int32_t n, std::span<float> x,
               std::span<float> fvec, float tol, int32_t nreport, LmRun& run);

}  // namespace qel::lsq

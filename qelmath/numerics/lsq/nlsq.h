// Non-linear least squares by damped singular-value steps, in single precision.
#pragma once

#include <cstdint>
#include <span>

#include "numerics/lsq/residuals.h"

namespace qel::lsq {

enum NlsqStatus : int32_t {
  kNlsqDone = 0,
  kNlsqInvalid = -1,        // n < 1, m < n or tol < 0 (or arrays too short)
  kNlsqNoConvergence = -2,  // the Jacobian could not be decomposed (non-finite values)
  kNlsqNoMemory = -1001,
};

// What a run leaves besides x and fvec.
struct NlsqResult {
  int32_t iter = 0;        // 1 + accepted iterations
  float fnorm = 0.0f;      // |fvec| at the returned x
  bool fnorm_set = false;  // false when the callback stopped the first evaluation
  float lambda = 0.0f;     // damping base of the last accepted iteration
  bool lambda_set = false;
};

// Minimises |f(x)| over x[0..n) (x holds 4n values, see ParameterBlocks) from the first
// evaluation at x; returns when an outer iteration fails to lower the residual norm or
// the callback stops it. x and fvec are the last accepted point, except after a stop
// inside the Jacobian (the parameter being differenced stays displaced).
int32_t nlsq(const ResidualFn& fcn, int32_t m, int32_t n, std::span<float> x, std::span<float> fvec,
             float tol, NlsqResult& result);

}  // namespace qel::lsq

// Euclidean norm without scaling and the forward-difference Jacobian whose steps follow
// each parameter's limits.
#pragma once

#include <cstdint>
#include <span>

#include "numerics/lsq/residuals.h"

namespace qel::lsq {

// Square root of the plain single-precision sum of squares; squares that overflow give
// infinity (no scaling, by design).
float enorm(std::span<const float> x);

// fjac(i, j) = (f(x + h_j e_j) - fvec)(i) / h_j for the m residuals and n parameters of
// x (4n values, see ParameterBlocks). h_j is 0.001 of the larger of |x_j| and its
// typical magnitude (sqrt(max(epsfcn, 1e-6)) when that is 0), turned back when it would
// pass the upper limit and forward again by that fallback when the back step would pass
// the lower one. A negative iflag from fcn stops at once: x_j stays displaced and
// columns j.. of fjac are untouched. wa receives the residuals (m values).
void forward_diff_jacobian(const ResidualFn& fcn, size_t m, size_t n, std::span<float> x,
                           std::span<const float> fvec, ColMajor fjac, int32_t& iflag, float epsfcn,
                           std::span<float> wa);

// The difference step for one parameter, as above.
float difference_step(float value, float lower, float upper, float typical, float epsfcn);

}  // namespace qel::lsq

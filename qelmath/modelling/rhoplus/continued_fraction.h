// Conversion of a partial-fraction expansion sum a_k / (s + b_k) into the coefficients
// of the equivalent continued fraction, one term merged at a time.
#pragma once

#include <cstdint>

namespace qel::rhoplus {

// terms holds n pairs (a_k, b_k) (2 x n, column-major) and is used as work; coef
// receives n pairs of continued-fraction coefficients.
void CFSTEP(int32_t n, double* terms, double* coef);

}  // namespace qel::rhoplus

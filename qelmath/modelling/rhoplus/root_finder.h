// Zero of a sampled function by inverse interpolation through all samples, one new
// estimate per call, kept inside a bracket that persists between calls.
#pragma once

#include <cstdint>

namespace qel::rhoplus {

// x and y hold m samples (room for m + 1 in x); the estimate goes to x[m]. Two samples
// set the bracket (status -1004 and a message when y(1) and y(2) share a strict sign);
// each later call narrows it with the newest sample. An estimate outside the bracket,
// or one the interpolation cannot form, is the bracket's midpoint.
void find0(int32_t m, double* x, const double* y, int32_t& status);

}  // namespace qel::rhoplus

// The report of how well the current D+ model fits the data: predictions at every datum
// into the caller's table and the predictions file, and the misfit table on the report.
#pragma once

#include <cstdint>

namespace qel::rhoplus {

// Value written into the caller's table where a datum's rho or phase is not fitted.
inline constexpr float kNotFitted = -1.0E32f;

// data is the caller's 9 x NDATA table; values 8 and 9 of each datum receive the
// predicted apparent resistivity and phase. The first argument is not read (the
// shared NDATA counts).
void RPMISFIT(int32_t ndata, float* data);

}  // namespace qel::rhoplus

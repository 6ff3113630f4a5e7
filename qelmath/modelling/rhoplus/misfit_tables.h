// The report of how well the current D+ model fits the data: predictions at every datum
// into the caller's table and the predictions file, and the misfit table on the report.
#pragma once

#include <cstdint>

namespace qel::rhoplus {

// Value written into the caller's table where a datum's rho or phase is not fitted.
inline constexpr float kNotFitted = -1.0E32f;

// data is the caller's 9 x ndata table; values 8 and 9 of each datum receive the
// predicted apparent resistivity and phase. The first skip data of the state (a datum
// the bound search inserted) have no column there: datum skip + k fills column k, and
// nothing is written beyond column ndata.
void RPMISFIT(int32_t ndata, float* data, int32_t skip = 0);
// The current model's responses at the data frequencies into RESP, then the misfit
// tables and predictions as RPMISFIT writes them.
void predictions_and_tables(int32_t ndata, float* data);

}  // namespace qel::rhoplus

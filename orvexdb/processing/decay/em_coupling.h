// Inductive (EM) coupling in a decay: the stored model curve of a time series and the
// two actions that remove a power-law coupling decay with a typed or fitted amplitude.
#pragma once

#include "dao/dao.h"
#include "processing/decay/decay_matrix.h"

#include <cstdint>
#include <vector>

namespace orvex::processing {

// Fills the model curve (values and running means) for samples 1 to n from the model
// copies of the processing state. Needs EMC_nwind of 1 or more (raises otherwise).
void calc_em_coupling_curve(int32_t n);

// Loads the model copies from the reading row and tells whether the model is to be
// subtracted: EMC_apply non-zero, em_mode 1, EMC_dt > 0, EMC_nwind > 0, EMC_ha non-zero
// and not below -9990, EMC_hb > 0.
bool load_em_model(kestrine::dao::Recordset& reading, int32_t em_mode);

// The amplitude the user types (none when cancelled or not a number); 0 first becomes 1.
bool ask_em_amplitude();

// Fits the amplitude by least squares (window decay: A / t + B / t^2; time series:
// A x^-0.725 + B exp(-x)), sets em_amplitude to B. Missing values take no part; fewer
// than two rows or a degenerate fit raise.
void fit_em_amplitude(const DecayMatrix* windows, const std::vector<float>* samples, float rate);

// Subtracts the coupling decay of em_amplitude from a window decay (columns 4 and 5) or
// a time series.
void remove_em_decay(DecayMatrix* windows, std::vector<float>* samples, float rate);

}  // namespace orvex::processing

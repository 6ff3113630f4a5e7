// The result phase of the decay engine: the result matrix of a reading and what it
// gives its callers (chargeability, total chargeability, the first window's secondary
// voltage, the decay on the current window set, the zero-frequency row).
#pragma once

#include "processing/decay/decay_matrix.h"
#include "processing/decay/decay_outputs.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace orvex::processing {

// The N x 6 result matrix of a time series: column 4 the samples less the model's
// running mean when given, columns 1 and 2 the sample centres and widths (ms).
DecayMatrix time_series_result_matrix(const std::vector<float>& samples, float rate,
                                      const std::vector<float>* em_means);

// What the result phase reads of the reading besides its decay. The row's values are
// fetched only when a path needs them.
struct ResultRequest {
  bool frequency_domain = false;
  bool time_series = false;
  float rate = 0.0f;
  std::function<float()> primary_voltage;
  std::function<int32_t()> time_windows;
  float mx_start = 0.0f;
  float mx_end = 0.0f;
  int32_t output_count = 0;
};

// Fills first_secondary_voltage, the outputs (when output_count > 0), mx and
// total_chargeability from the matrix, and recomputes row 1 of a frequency decay.
// Failures (an output array too small, a frequency decay of fewer than four rows) raise.
void compute_decay_results(DecayMatrix& m, const ResultRequest& request, float& mx,
                           float& total_chargeability, float& first_secondary_voltage,
                           DecayOutputs& output_values);

}  // namespace orvex::processing

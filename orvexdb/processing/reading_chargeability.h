// The chargeability of one reading held in memory, and its decay resampled onto the
// current window set, both against the program's current window set.
#pragma once

#include "processing/decay_matrix.h"

#include <cstdint>
#include <span>

namespace orvex::processing {

// The fields of a reading record these computations use; the reading record of the
// database core carries the same fields under the same names.
struct ReadingDecay {
  int32_t DataType = 0;           // 2 frequency domain, else time domain
  float SamplesPerSecond = 0.0f;  // above 0: a time series
  int32_t NumSamples = 0;
  int32_t TimeWindows = 0;  // ID of the reading's stored window set
  DecayMatrix decay;        // N x 6; a time series: its samples in one column
  double Mx = 0.0;
  double TotalChargeability = 0.0;
};

// Mx and TotalChargeability of the reading (and row 1 of a frequency decay) from its
// decay over the current set's chargeability interval. Nothing changes when the current
// set has fewer than two windows or the decay cannot give the values.
void calculate_reading_mx(ReadingDecay& reading);

// The reading's decay column (3 to 6) as one value per window of the current set,
// values[0..count-1]; -9999 where no value can be formed.
void resample_decay_to_windows(const ReadingDecay& reading, int32_t column, int32_t count,
                               std::span<float> values);

}  // namespace orvex::processing

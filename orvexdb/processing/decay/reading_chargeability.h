// The chargeability of one reading held in memory, and its decay resampled onto the
// current window set, both against the program's current window set.
#pragma once

#include "db/readings/reading_record.h"
#include "processing/window_sets/time_window_set.h"

#include <cstdint>
#include <span>

namespace orvex::processing {

// Mx and TotalChargeability of the reading (and row 1 of a frequency decay) from its
// decay over the current set's chargeability interval. Nothing changes when the current
// set has fewer than two windows or the decay cannot give the values.
void calculate_reading_mx(db::ReadingValues& reading);

// The reading's decay column (3 to 6) as one value per window of the current set,
// values[0..count-1]; -9999 where no value can be formed. The decay of a time series
// (SamplesPerSecond above 0) is its NumSamples samples, held as value 1.
void resample_decay_to_windows(const db::ReadingValues& reading, int32_t column, int32_t count,
                               std::span<float> values);
// The same onto the given set, for callers that must not change the program's set.
void resample_decay_to_windows(const db::ReadingValues& reading, int32_t column,
                               const TimeWindowSet& set, int32_t count, std::span<float> values);

}  // namespace orvex::processing

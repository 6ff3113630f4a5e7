// One call of the EM inversion library for a station, built from the program-wide EM
// records. The inputs are a scratch copy (times offset, observed values and the used
// receivers' error floors scaled), so the shared records never drift.
#pragma once

#include "eminv/records/em_records.h"

#include <cstdint>
#include <vector>

namespace orvex::eminv {

// The channel count of pair p's receiver (0-based pair). Throws when the pair names a
// transmitter or receiver outside 1 to 4.
int32_t pair_channel_count(int32_t pair);

struct StationCallResult {
  int32_t status = 0;
  int32_t iterations_done = 0;
  float elapsed_time = 0;
  // 5 values an iteration, value 1 the misfit.
  std::vector<float> iteration_values;
  LayerModel model;

  float misfit(int32_t iteration) const {
    return iteration_values[5 * static_cast<std::size_t>(iteration - 1)];
  }
};

// Calls the library with the station data of the records; copies the modelled values,
// misfits and flags (elements 6 to 8) back into the records' station data, the modelled
// value divided by the scale. A channel whose receiver use flag is 0 is stored unused.
StationCallResult call_station(int32_t iterations, const LayerModel& model, float time_offset,
                               float scale);

}  // namespace orvex::eminv

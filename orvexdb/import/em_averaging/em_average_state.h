// The window set onto which the averaging merges every TEM gain and window set, and the
// largest sample count of the stored TEM readings. Chosen by select_em_merge_windows and
// read by average_em_data and the callers that size the per-plot-point table.
#pragma once

#include <cstdint>
#include <vector>

namespace orvex::import {

// One row of [Output Time Windows]: its ID, window count and centres and widths (ms),
// window 1 at index 0.
struct EmMergeWindowSet {
  int32_t ID = 0;
  int32_t NumWindows = 0;
  std::vector<float> Windows;
  std::vector<float> Widths;
};

struct EmAverageState {
  // The largest NumSamples of the TEM readings; the last value column of the table.
  int32_t max_tem_samples = 0;
  EmMergeWindowSet merge_window_set;
};

EmAverageState& em_average_state();
void reset_em_average_state();

}  // namespace orvex::import

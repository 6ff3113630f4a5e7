// The average series of the repeat graph: the mean of the used repeats of the current
// cell, window by window, on the window set of the repeat with the most windows or on
// the merge of exactly three frequency-domain sets. The average works on a window set
// of its own: the program's current window set is never changed by a redraw.
#pragma once

#include "display/repeats/repeat_series.h"
#include "processing/window_sets/time_window_set.h"

#include <array>
#include <cstdint>

namespace orvex::display {

// Working ranges of a graph pass (single precision).
struct GraphRanges {
  float x_min = 0, x_max = -1e32f, y_min = 1e32f, y_max = -1e32f;
};

struct AverageWindows {
  processing::TimeWindowSet set;
  bool merged = false;
  // Positions in the merged set of the three sets' fundamentals.
  std::array<int32_t, 3> fundamentals{2, 3, 4};
};

// Adds a frequency-domain repeat's window set to the ascending list of distinct sets.
void collect_average_window_set(int32_t window_set_id);

// Chooses and loads the average's windows (the merge of three frequency-domain sets,
// else the stored set `widest`), raises `points` so the average fits and zeroes the sums.
AverageWindows set_up_repeat_average(const SeriesContext& ctx, int32_t widest, int32_t& points);

// Adds a used repeat to the sums.
void accumulate_repeat_average(const db::ReadingValues& r, const SeriesContext& ctx,
                               const AverageWindows& w, int32_t rows);

// Writes the average as series `series` (colour 0) of repeat_plot_data with `points`
// rows, and gives the ranges a fall-back from it when the repeats gave none.
void add_average_series(const SeriesContext& ctx, const AverageWindows& w, int32_t series,
                        int32_t points, GraphRanges& ranges);

}  // namespace orvex::display

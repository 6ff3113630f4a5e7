// The points a repeat contributes to the repeat graph: the value column by data and plot
// kind, the decoupled first frequency, channel ranges, single windows, time series with
// the EM coupling removed and the hidden TEM merge windows.
#pragma once

#include "db/readings/reading_record.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvex::display {

// Frequency-domain plot kinds (the entries of Combo_cr_plot).
enum PlotKind : int32_t {
  kSpectral = 0,
  kPhase = 1,
  kMagnitude = 2,
  kReal = 3,
  kImaginary = 4,
  kAppRho = 5
};

// What the points of one pass depend on.
struct SeriesContext {
  bool frequency_domain = false;
  bool tem = false;
  bool csem = false;
  int32_t plot_kind = kSpectral;
  bool raw = false;
  // Channel range of the preferences; a value below 1 leaves that end open.
  int32_t first_channel = 0, last_channel = 0;
  int32_t decoupling_method = 0;
  // TEM merge hiding: active, the lowest gain, merge-centre window and width.
  bool hide_merge = false;
  float lowest_gain = 0;
  int32_t merge_centre = 0, merge_width = 0;

  bool spectral() const { return frequency_domain && plot_kind == kSpectral; }
  bool has_channel_range() const { return first_channel >= 1 || last_channel >= 1; }
  // first' and last' for a set or reading of n windows.
  int32_t first_window() const { return first_channel >= 1 ? first_channel : 1; }
  int32_t last_window(int32_t n) const { return last_channel >= 1 ? last_channel : n; }
  // The decay column of the plotted value.
  int32_t value_column() const;
};

struct SeriesPoint {
  double x = 0, y = -9999;
};

// The context of the repeat graph as the display, the preferences and the repeat
// editor now stand.
SeriesContext series_context();

// (a, b, d) of the decoupled first frequency v = a w2 - b w3 + d w4.
std::array<double, 3> decoupling_coefficients(int32_t method);

// The number of points the repeat needs without the single-window doubling.
int32_t repeat_point_count(const db::ReadingValues& r, const SeriesContext& ctx);

// The decay window the repeat graph shows at data point k of the repeat's curve.
int32_t shown_decay_window(const db::ReadingValues& r, const SeriesContext& ctx, int32_t k);

// Point j of a windowed reading without channel range (for frequency-domain data j = 1
// is the decoupled value); y is -9999 where no value can be formed.
SeriesPoint windowed_point(const db::ReadingValues& r, const SeriesContext& ctx, int32_t j);

// The points of the repeat's series, rows 1.. of at most `rows` (the pass's P).
std::vector<SeriesPoint> repeat_series_points(const db::ReadingValues& r, const SeriesContext& ctx,
                                              int32_t rows);

}  // namespace orvex::display

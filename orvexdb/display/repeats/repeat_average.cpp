#include "display/repeats/repeat_average.h"

#include "db/survey_database.h"
#include "display/repeats/repeat_editor_state.h"
#include "processing/processing_state.h"
#include "processing/decay/reading_chargeability.h"
#include "processing/window_sets/window_merge.h"
#include "processing/window_sets/window_rows.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "debuglog/ignore_failure.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace orvex::display {

namespace {

constexpr double kNull = -9999;
// Frequencies within this of a window centre lie on it.
constexpr double kFrequencyMatch = 0.0001;

int32_t window_count(const processing::TimeWindowSet& set) {
  return static_cast<int32_t>(std::min(
      {static_cast<size_t>(std::max(set.NumWindows, 0)), set.Windows.size(), set.Widths.size()}));
}

bool in_channel_range(const SeriesContext& ctx, int32_t k, int32_t n) {
  return k >= ctx.first_window() && k <= ctx.last_window(n);
}

// Window 1 of a spectral plot over merged sets is left out for a repeat whose own
// fundamental lies above the lowest of the three.
bool skips_first_window(const db::ReadingValues& r, const AverageWindows& w) {
  if (!w.merged || r.ReadingData.windows() < 2) return false;
  const size_t lowest = static_cast<size_t>(w.fundamentals[0] - 1);
  if (lowest >= w.set.Windows.size()) return false;
  return r.ReadingData.at(1, 2) > w.set.Windows[lowest];
}

void accumulate_frequency(const db::ReadingValues& r, const SeriesContext& ctx,
                          const AverageWindows& w, int32_t rows) {
  RepeatEditorState& e = repeat_editor_state();
  const int32_t n = window_count(w.set);
  const int32_t m = std::min({r.NumSamples, rows, r.ReadingData.windows()});
  const int32_t c = ctx.value_column();
  const bool amplitude_phase = util::program_preferences().AveragingMethod == 1;
  int32_t last_matched = 0;
  for (int32_t j = 1; j <= m; ++j) {
    const double f = r.ReadingData.at(1, j);
    int32_t k = 0;
    for (int32_t i = last_matched + 1; i <= n && k == 0; ++i)
      if (std::fabs(w.set.Windows[static_cast<size_t>(i - 1)] - f) < kFrequencyMatch) k = i;
    if (k == 0) continue;
    last_matched = k;
    double a = kNull, b = 0;
    if (!ctx.spectral()) {
      a = windowed_point(r, ctx, j).y;
    } else {
      if (j == 1 && (skips_first_window(r, w) || r.ReadingData.at(c + 1, 1) <= -1e30)) continue;
      if (amplitude_phase) {
        a = r.ReadingData.at(c + 1, j);
        b = j == 1 ? 0.0 : r.ReadingData.at(c, j);
      } else {
        const SeriesPoint p = windowed_point(r, ctx, j);
        a = p.x;
        b = p.y;
        if (p.y <= kNull) continue;
      }
    }
    // Missing values take no part, as in the time domain.
    if (a <= kNull) continue;
    auto& sums = e.repeat_average_sums[static_cast<size_t>(k)];
    sums[0] += 1;
    sums[1] += static_cast<float>(a);
    sums[2] += static_cast<float>(b);
  }
}

}  // namespace

void collect_average_window_set(int32_t id) {
  std::vector<int32_t>& list = repeat_editor_state().window_set_id_list;
  const auto at = std::lower_bound(list.begin(), list.end(), id);
  if (at == list.end() || *at != id) list.insert(at, id);
}

AverageWindows set_up_repeat_average(const SeriesContext& ctx, int32_t widest, int32_t& points) {
  RepeatEditorState& e = repeat_editor_state();
  AverageWindows w;
  // Starts from the program's set so that a set that cannot be read leaves the windows
  // the program shows; the program's set itself is not touched.
  w.set = processing::current_window_set();
  db::TableRecordset& table = db::survey_database().time_windows;
  kestrine::debuglog::ignore_failure("the windows stay as they were", [&] {
    if (ctx.frequency_domain && e.window_set_id_list.size() == 3 && table.open) {
      int32_t p1 = 2, p2 = 3, p3 = 4;
      processing::merge_time_windows(3, e.window_set_id_list, p1, p2, p3, table.rs, w.set);
      w.fundamentals = {p1, p2, p3};
      w.merged = true;
    } else if (table.open) {
      table.rs.FindFirst("ID = ?", {kestrine::dao::Value(widest)});
      if (!table.rs.NoMatch())
        if (auto set = processing::read_window_row(table.rs, false)) {
          w.set.NumWindows = set->NumWindows;
          w.set.Windows = set->Windows;
          w.set.Widths = set->Widths;
          w.set.ID = set->ID;
        }
    }
  });
  const int32_t n = window_count(w.set);
  const int32_t needed =
      ctx.has_channel_range() ? std::min(n, ctx.last_window(n)) - ctx.first_window() + 1 : n;
  points = std::max(points, needed);
  e.repeat_average_sums.assign(static_cast<size_t>(std::max(points, n)) + 1, {0, 0, 0});
  e.average_window_values.assign(static_cast<size_t>(n) + 1, 0.0f);
  return w;
}

void accumulate_repeat_average(const db::ReadingValues& r, const SeriesContext& ctx,
                               const AverageWindows& w, int32_t rows) {
  RepeatEditorState& e = repeat_editor_state();
  kestrine::debuglog::ignore_failure("a repeat whose values cannot be read adds nothing", [&] {
    if (ctx.frequency_domain) {
      accumulate_frequency(r, ctx, w, rows);
      return;
    }
    const int32_t n = window_count(w.set);
    e.average_window_values.assign(static_cast<size_t>(n) + 1, 0.0f);
    processing::resample_decay_to_windows(
        r, ctx.value_column(), w.set, n,
        std::span<float>(e.average_window_values).subspan(1, static_cast<size_t>(n)));
    for (int32_t k = 1; k <= n; ++k) {
      const float v = e.average_window_values[static_cast<size_t>(k)];
      if (!in_channel_range(ctx, k, n) || !(v > -9990)) continue;
      auto& sums = e.repeat_average_sums[static_cast<size_t>(k)];
      sums[0] += 1;
      sums[1] += v;
    }
  });
}

void add_average_series(const SeriesContext& ctx, const AverageWindows& w, int32_t series,
                        int32_t points, GraphRanges& ranges) {
  RepeatEditorState& e = repeat_editor_state();
  const view::ViewState& s = view::view_state();
  const int32_t n = window_count(w.set);
  const bool amplitude_phase = util::program_preferences().AveragingMethod == 1;
  // Average per window k = 1..n: y (and x for the spectral plot).
  std::vector<double> ax(static_cast<size_t>(n) + 1, kNull), ay(static_cast<size_t>(n) + 1, kNull);
  for (int32_t k = 1; k <= n; ++k) {
    const auto& sums = e.repeat_average_sums[static_cast<size_t>(k)];
    if (ctx.tem) {
      const auto& channels = e.tem_channel_averages;
      const size_t p = static_cast<size_t>(s.current_plot_point);
      if (static_cast<size_t>(k) < channels.size() && p < channels[static_cast<size_t>(k)].size())
        ay[static_cast<size_t>(k)] = channels[static_cast<size_t>(k)][p];
    } else if (!ctx.spectral()) {
      if (sums[0] > 0) ay[static_cast<size_t>(k)] = sums[1] / sums[0];
    } else if (sums[0] > 0) {
      double a = sums[1] / sums[0], b = sums[2] / sums[0];
      if (amplitude_phase) {
        const double amplitude = a;
        a = amplitude * std::cos(b / 1000.0);
        b = amplitude * std::sin(b / 1000.0);
      }
      ax[static_cast<size_t>(k)] = a;
      ay[static_cast<size_t>(k)] = b;
    }
  }
  if (ctx.spectral() && w.merged && n >= 1) {
    const auto& f = w.fundamentals;
    auto zero_frequency = [&](const std::vector<double>& v) {
      return 2.666667 * v[static_cast<size_t>(f[0])] - 2 * v[static_cast<size_t>(f[1])] +
             0.3333333 * v[static_cast<size_t>(f[2])];
    };
    if (f[0] <= n && f[1] <= n && f[2] <= n) {
      const double x = zero_frequency(ax), y = zero_frequency(ay);
      ax[1] = x;
      ay[1] = y;
    }
  }

  GraphTable& t = e.repeat_plot_data;
  const int32_t xc = 2 * (series - 1), yc = xc + 1;
  t.at(xc, 0) = 1;
  t.at(yc, 0) = 0;
  e.repeat_series_colours.at(static_cast<size_t>(series)) = 0;
  int32_t written = 0;
  auto centre = [&](int32_t k) {
    return static_cast<double>(w.set.Windows[static_cast<size_t>(k - 1)]);
  };
  if (ctx.has_channel_range()) {
    const int32_t first = ctx.first_window();
    for (int32_t k = first; k <= std::min(ctx.last_window(n), n) && k - first + 1 <= points; ++k) {
      written = k - first + 1;
      t.at(xc, written) = centre(k);
      t.at(yc, written) = ay[static_cast<size_t>(k)];
    }
  } else {
    for (int32_t k = 1; k <= std::min(n, points); ++k) {
      written = k;
      t.at(xc, k) = ctx.spectral() ? ax[static_cast<size_t>(k)] : centre(k);
      t.at(yc, k) = ay[static_cast<size_t>(k)];
    }
  }
  for (int32_t row = written + 1; row <= points; ++row) t.at(yc, row) = kNull;

  if (ranges.x_min > ranges.x_max) {
    if (!ctx.spectral()) {
      ranges.x_min = 0;
      if (n >= 1) ranges.x_max = static_cast<float>(centre(n));
    } else {
      for (int32_t k = 1; k <= n; ++k) {
        const double x = ax[static_cast<size_t>(k)];
        if (x <= kNull) continue;
        ranges.x_min = std::min(ranges.x_min, static_cast<float>(x));
        ranges.x_max = std::max(ranges.x_max, static_cast<float>(x));
      }
    }
  }
  if (ranges.y_min > ranges.y_max)
    for (int32_t k = 1; k <= n; ++k) {
      const double y = ay[static_cast<size_t>(k)];
      if (y <= kNull) continue;
      ranges.y_min = std::min(ranges.y_min, static_cast<float>(y));
      ranges.y_max = std::max(ranges.y_max, static_cast<float>(y));
    }
}

}  // namespace orvex::display

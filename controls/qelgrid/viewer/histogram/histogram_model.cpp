#include "qelgrid/viewer/histogram/histogram_model.h"

#include "base/numbers.h"
#include "base/plain_numbers.h"

#include <algorithm>
#include <cmath>

namespace qelgrid::viewer {

namespace {

constexpr int32_t kEntries = 4096;
// The counts are scaled down to this total, as the numerical library scales real counts.
constexpr double kLargestTotal = 32000;

using kestrine::base::round_half_even;

int32_t whole(double v) { return static_cast<int32_t>(round_half_even(v)); }

}  // namespace

int32_t synthetic_shape_value(HistogramStyle style, int32_t i) {
  switch (style) {
    case HistogramStyle::Gaussian: {
      const double t = (i - 2048) / 1024.0;
      return whole(100 * std::exp(-t * t));
    }
    case HistogramStyle::Uniform:
      return 1;
    case HistogramStyle::Log:
      return whole(100 * std::exp(-i / 1024.0));
    case HistogramStyle::ReverseLog:
      return whole(100 * std::exp(-(4097 - i) / 1024.0));
    case HistogramStyle::FromGrid:
      break;
  }
  return 0;
}

std::vector<int32_t> cumulative_from_counts(const std::vector<int32_t>& counts) {
  const auto count = [&](int32_t i) {
    return static_cast<size_t>(i - 1) < counts.size() ? counts[static_cast<size_t>(i - 1)] : 0;
  };
  double total = 0;
  for (int32_t i = 2; i <= kEntries; ++i) total += count(i);
  const double f = total <= kLargestTotal ? 1.0 : kLargestTotal / total;
  // The running sums are held in single precision, as the library holds them.
  std::vector<float> c(kEntries, 0.0f);
  for (int32_t i = 2; i <= kEntries; ++i)
    c[static_cast<size_t>(i - 1)] =
        static_cast<float>(round_half_even(f * count(i))) + c[static_cast<size_t>(i - 2)];
  const double last = c.back();
  std::vector<int32_t> cumulative(kEntries);
  for (int32_t i = 1; i <= kEntries; ++i) {
    const auto k = static_cast<size_t>(i - 1);
    // Nothing counted spreads nothing: each bin keeps its own colour position.
    cumulative[k] = last > 0 ? whole(double(c[k]) * 4095 / last + 1 + 0.0001) : i;
  }
  return cumulative;
}

void fill_synthetic_histogram(HistogramStyle style, std::vector<int32_t>& counts,
                              std::vector<int32_t>& cumulative) {
  counts.assign(kEntries, 0);
  for (int32_t i = 1; i <= kEntries; ++i)
    counts[static_cast<size_t>(i - 1)] = synthetic_shape_value(style, i);
  cumulative = cumulative_from_counts(counts);
}

bool histogram_bins_text_redraws(std::string_view text) {
  const auto v = kestrine::base::read_plain_number(text);
  return v && *v >= 32;
}

int32_t histogram_graph_bins(std::string_view text) {
  const auto v = kestrine::base::read_plain_number(text);
  if (!v || !(*v >= 32)) return histogram_graph_default_bins;
  return whole(std::min<double>(*v, histogram_graph_most_bins));
}

HistogramGraphData histogram_graph_data(const std::vector<int32_t>& cumulative, double grmin,
                                        double grmax, int32_t n) {
  n = std::max(n, 2);
  const auto entry = [&](int32_t i) {
    return static_cast<size_t>(i - 1) < cumulative.size() ? cumulative[static_cast<size_t>(i - 1)]
                                                          : 0;
  };
  const float step = 4095.0f / static_cast<float>(n);
  const auto r = static_cast<float>(grmax - grmin);
  HistogramGraphData out;
  out.data.resize(0, 1, 0, n);
  out.data(0, 0) = 1;
  out.data(1, 0) = 0;
  for (int32_t c = 1; c <= n; ++c) {
    out.data(0, c) = grmin + double(r) * (c - 1) / (n - 1);
    const int32_t lo = whole(static_cast<float>(c - 1) * step + 1.0f);
    const int32_t hi = std::min(whole(static_cast<float>(c) * step + 1.0f), kEntries);
    const double y = double(entry(hi) - entry(lo)) * 100 / 4096;
    out.data(1, c) = y;
    out.ymax = std::max(out.ymax, y);
  }
  return out;
}

std::optional<double> cumulative_percentage_at(double x, double grmin, float bin_width,
                                               const std::vector<int32_t>& cumulative) {
  if (!(bin_width > 0) || !(grmin > -1e30) || cumulative.size() < kEntries) return std::nullopt;
  const double bin = round_half_even((x - grmin) / bin_width + 1);
  // Clamped before it becomes an index: a cursor far off the range is the end bin.
  const auto k = static_cast<int32_t>(std::clamp(std::isnan(bin) ? 1.0 : bin, 1.0, 4096.0));
  return double(cumulative[static_cast<size_t>(k - 1)]) * 100 / 4095;
}

}  // namespace qelgrid::viewer

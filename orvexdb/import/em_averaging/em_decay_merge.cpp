#include "import/em_averaging/em_decay_merge.h"

#include "qelmath_calls/qelmath_calls.h"
#include "util/runtime/support_libraries.h"

#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvex::import {

bool is_usable_decay_value(double v) { return std::isfinite(v) && v > kMissingDecayLimit; }

void WindowAccumulator::clear(int32_t windows) {
  count_.assign(static_cast<size_t>(std::max(windows, 0)), 0);
  sum_.assign(count_.size(), 0.0);
}

bool WindowAccumulator::add(int32_t i, double v) {
  if (i < 0 || i >= windows() || !is_usable_decay_value(v)) return false;
  ++count_[static_cast<size_t>(i)];
  sum_[static_cast<size_t>(i)] += v;
  return true;
}

std::vector<double> WindowAccumulator::means() const {
  std::vector<double> out(count_.size(), kMissingDecay);
  for (size_t i = 0; i < count_.size(); ++i)
    if (count_[i] > 0) out[i] = sum_[i] / count_[i];
  return out;
}

bool WindowAccumulator::any() const {
  return std::any_of(count_.begin(), count_.end(), [](int32_t c) { return c > 0; });
}

void StandardErrorSums::add(double v) {
  if (!is_usable_decay_value(v)) return;
  ++m_;
  s_ += v;
  q_ += v * v;
}

double StandardErrorSums::standard_error() const {
  if (m_ < 2) return 0;
  const double variance = (q_ - s_ * s_ / m_) / (m_ - 1);
  return variance > 0 ? std::sqrt(variance) / std::sqrt(static_cast<double>(m_)) : 0;
}

double signed_log(double v) {
  if (v > 1) return std::log10(v) + 1;
  if (v < -1) return -(std::log10(-v) + 1);
  return v;
}

double inverse_signed_log(double f) {
  if (f > 1) return std::pow(10.0, f - 1);
  if (f < -1) return -std::pow(10.0, -f - 1);
  return f;
}

namespace {

const kestrine::qelmath::QelmathCalls& spline_routines() {
  if (!util::load_qelmath() || !kestrine::qelmath::qelmath_calls().CUBSPL ||
      !kestrine::qelmath::qelmath_calls().CUBVAL)
    throw std::runtime_error("The numerical library is not available");
  return kestrine::qelmath::qelmath_calls();
}

}  // namespace

bool resample_decay(const DecayPoints& decay, const EmMergeWindowSet& target,
                    WindowAccumulator& into) {
  std::vector<double> x;
  std::vector<double> c;  // 4 x points, column-major, value first
  const size_t n = std::min(decay.times.size(), decay.values.size());
  for (size_t j = 0; j < n; ++j) {
    const double t = decay.times[j];
    if (!is_usable_decay_value(decay.values[j]) || !std::isfinite(t)) continue;
    if (!x.empty() && !(t > x.back())) continue;
    x.push_back(t);
    c.insert(c.end(), {signed_log(decay.values[j]), 0.0, 0.0, 0.0});
  }
  if (x.size() < 2) return false;
  const auto& lib = spline_routines();
  const int32_t points = static_cast<int32_t>(x.size());
  const int32_t not_a_knot = 0;
  lib.CUBSPL(&points, x.data(), c.data(), &not_a_knot, &not_a_knot);
  const int32_t windows = std::min({target.NumWindows, static_cast<int32_t>(target.Windows.size()),
                                    static_cast<int32_t>(target.Widths.size()), into.windows()});
  for (int32_t i = 0; i < windows; ++i) {
    const double centre = target.Windows[static_cast<size_t>(i)];
    const double width = target.Widths[static_cast<size_t>(i)];
    // The spline holds its end values beyond the data; one width beyond is still taken.
    if (centre + width < x.front() || centre - width > x.back()) continue;
    into.add(i, inverse_signed_log(lib.CUBVAL(&points, x.data(), c.data(), &centre)));
  }
  return true;
}

double taper_weight(int32_t i, int32_t k, int32_t t) {
  const float d = static_cast<float>(i - k);
  if (std::fabs(d) >= static_cast<float>(t)) return d < 0 ? 1.0 : d > 0 ? 0.0 : 0.5;
  const double r = static_cast<double>(d) / t;
  return (1 - r * r * r) / 2;
}

void taper_gain_into(std::vector<double>& a, std::span<const double> b, int32_t k, int32_t t) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (!is_usable_decay_value(b[i])) continue;
    if (!is_usable_decay_value(a[i])) {
      a[i] = b[i];
      continue;
    }
    const double w = taper_weight(static_cast<int32_t>(i) + 1, k, t);
    a[i] = w * a[i] + (1 - w) * b[i];
  }
}

std::optional<TemMergeMarker> merge_range(const EmMergeWindowSet& set, int32_t& merge_delay_window,
                                          int32_t taper_width) {
  const int32_t n = std::min({set.NumWindows, static_cast<int32_t>(set.Windows.size()),
                              static_cast<int32_t>(set.Widths.size())});
  if (merge_delay_window <= 0 || n < 1) return std::nullopt;
  if (merge_delay_window > n)
    merge_delay_window = kestrine::base::round_half_even_to_int32(n / 2.0);
  // A one-window set lowers the setting to 0; its times are those of that window.
  const int32_t k = std::max(merge_delay_window, 1);
  const auto centre = [&](int32_t j) {
    return static_cast<double>(set.Windows[static_cast<size_t>(j - 1)]);
  };
  const auto width = [&](int32_t j) {
    return static_cast<double>(set.Widths[static_cast<size_t>(j - 1)]);
  };
  TemMergeMarker m;
  m.centre_time = centre(k);
  const int32_t first = k - taper_width < 1 ? 1 : k - taper_width;
  const int32_t last = k + taper_width < n ? k + taper_width : n;
  m.taper_start = centre(first) - width(first) / 2;
  m.taper_end = centre(last) + width(last) / 2;
  return m;
}

}  // namespace orvex::import

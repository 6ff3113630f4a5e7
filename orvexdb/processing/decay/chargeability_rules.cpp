#include "processing/decay/chargeability_rules.h"

#include "util/math/angles.h"
#include "util/runtime/program_preferences.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvex::processing {

namespace {

constexpr double kPi = util::pi_as_stored;

void check_sizes(size_t a, size_t b, size_t c) {
  if (a < c || b < c) throw std::out_of_range("window lists shorter than the decay");
}

}  // namespace

std::optional<float> interval_mean(std::span<const float> centres, std::span<const float> widths,
                                   std::span<const float> values, float start, float end) {
  if (!(start < end)) return std::nullopt;
  const size_t n = values.size();
  check_sizes(centres.size(), widths.size(), n);
  size_t i = 0;
  while (i < n && !(centres[i] + widths[i] / 2 > start)) ++i;
  if (i == n) return std::nullopt;
  float position = std::max(centres[i] - widths[i] / 2, start);
  float sum = 0.0f;
  float length = 0.0f;
  for (; i < n && position < end; ++i) {
    const float window_end = std::min(centres[i] + widths[i] / 2, end);
    if (values[i] > missing_below) {
      sum += (window_end - position) * values[i];
      length += window_end - position;
    }
    position = window_end;
  }
  if (!(length > 0)) return std::nullopt;
  return sum / length;
}

std::optional<float> width_weighted_mean(std::span<const float> centres,
                                         std::span<const float> widths,
                                         std::span<const float> values) {
  const size_t n = values.size();
  check_sizes(centres.size(), widths.size(), n);
  float sum = 0.0f;
  float width_sum = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    if (centres[i] > 0 && values[i] > missing_below) {
      sum += values[i] * widths[i];
      width_sum += widths[i];
    }
  }
  if (width_sum == 0.0f) return std::nullopt;
  return sum / width_sum;
}

Decoupling decoupling_coefficients(int32_t method) {
  switch (method) {
    case 1:
      return {2.11413, 1.72825, 0.61412};
    case 2:
      return {2.46828, 2.49183, 1.02355};
    default:
      return {1.875, 1.25, 0.375};
  }
}

PhaseAmplitude extrapolate_components(const Decoupling& rule, const double amplitude[3],
                                      const double phase[3]) {
  double re[3];
  double im[3];
  for (int k = 0; k < 3; ++k) {
    re[k] = amplitude[k] * std::cos(phase[k] / 1000);
    im[k] = amplitude[k] * std::sin(phase[k] / 1000);
  }
  const double re0 = rule(re[0], re[1], re[2]);
  double im0 = rule(im[0], im[1], im[2]);
  // A zero imaginary part counts as 1e-9, in the amplitude too.
  const double bearing = util::angle_from_components(re0, im0);
  return {1000 * (kPi / 2 - bearing), std::sqrt(re0 * re0 + im0 * im0)};
}

PhaseAmplitude zero_frequency_values(const DecayMatrix& m) {
  const util::ProgramPreferences& prefs = util::program_preferences();
  const Decoupling rule = decoupling_coefficients(prefs.DecouplingMethod);
  if (prefs.AveragingMethod != 0) {
    const double amplitudes[3] = {m.at(4, 2), m.at(4, 3), m.at(4, 4)};
    const double phases[3] = {m.at(3, 2), m.at(3, 3), m.at(3, 4)};
    return extrapolate_components(rule, amplitudes, phases);
  }
  return {rule(m.at(3, 2), m.at(3, 3), m.at(3, 4)), rule(m.at(4, 2), m.at(4, 3), m.at(4, 4))};
}

std::optional<float> resample_window(std::span<const float> t, std::span<const float> u,
                                     std::span<const float> v, float a, float b,
                                     PartialStart rule) {
  const size_t n = v.size();
  check_sizes(t.size(), u.size(), n);
  if (n == 0) return std::nullopt;
  const float s0 = t[0] - u[0] / 2;
  const float e0 = t[n - 1] + u[n - 1] / 2;
  size_t j = 0;
  if (rule == PartialStart::NoValue) {
    if (s0 > a || e0 < b) return std::nullopt;
  } else {
    if (s0 >= b || e0 <= a) return std::nullopt;
  }
  if (!(rule == PartialStart::FromFirstWindow && s0 > a)) {
    while (j < n && !(std::fabs(a - t[j]) <= u[j] / 2)) ++j;
    if (j == n) return std::nullopt;
  }
  float sum = 0.0f;
  float length = 0.0f;
  float position = a;
  for (; j < n && position < b; ++j) {
    const float window_end = t[j] + u[j] / 2;
    const float segment_end = window_end < b ? window_end : b;
    if (v[j] > missing_below) {
      sum += (segment_end - position) * v[j];
      length += segment_end - position;
    }
    position = segment_end;
    if (window_end >= b) break;
  }
  if (!(length > 0)) return std::nullopt;
  return sum / length;
}

void time_series_window_means(std::span<const float> samples, float rate,
                              std::span<const float> centres, std::span<const float> widths,
                              std::span<float> out) {
  std::fill(out.begin(), out.end(), -9999.0f);
  const int64_t n = static_cast<int64_t>(samples.size());
  if (n == 0) return;
  check_sizes(centres.size(), widths.size(), out.size());
  const auto sample_index = [&](double time) {
    // The nearest integer (halves to the even one), then divided with truncation.
    double rounded = std::nearbyint(time * rate);
    if (!(rounded > -9e18)) rounded = -9e18;  // NaN too
    if (rounded > 9e18) rounded = 9e18;
    const int64_t j = static_cast<int64_t>(rounded) / 1000;
    return std::clamp<int64_t>(j, 1, n);
  };
  for (size_t i = 0; i < out.size(); ++i) {
    const int64_t j1 = sample_index(centres[i] - widths[i] / 2.0);
    const int64_t j2 = sample_index(centres[i] + widths[i] / 2.0);
    double sum = 0.0;
    for (int64_t j = j1; j <= j2; ++j) sum += samples[static_cast<size_t>(j - 1)];
    out[i] = j2 >= j1 ? static_cast<float>(sum / static_cast<double>(j2 - j1 + 1)) : -9999.0f;
    if (j2 == n) return;
  }
}

}  // namespace orvex::processing

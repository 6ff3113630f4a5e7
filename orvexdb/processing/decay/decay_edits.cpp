#include "processing/decay/decay_edits.h"

#include "processing/decay/chargeability_rules.h"
#include "processing/decay/em_coupling.h"
#include "processing/processing_state.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace orvex::processing {

namespace {

// The rows from nearest(N / 32) to nearest(N / 2 - 32) of a time series (from 1).
std::pair<int64_t, int64_t> series_fit_range(size_t n) {
  const double count = static_cast<double>(n);
  return {static_cast<int64_t>(std::nearbyint(count / 32)),
          static_cast<int64_t>(std::nearbyint(count / 2 - 32))};
}

// Least squares of v = a / x + b; returns b. Missing values take no part.
double fit_base_level(const std::vector<std::pair<double, double>>& points) {
  double n = 0, s_xx = 0, s_x = 0, s_vx = 0, s_v = 0;
  for (const auto& [x, v] : points) {
    if (!(v > missing_below)) continue;
    if (x == 0) throw std::domain_error("base-level fit at x = 0");
    n += 1;
    s_xx += 1 / (x * x);
    s_x += 1 / x;
    s_vx += v / x;
    s_v += v;
  }
  const double d = n * s_xx - s_x * s_x;
  if (n < 2 || d == 0 || !std::isfinite(d)) throw std::domain_error("base-level fit without rows");
  return (s_v * s_xx - s_vx * s_x) / d;
}

void for_working_columns(DecayMatrix& m, const std::function<float(float)>& change) {
  for (int32_t i = 1; i <= m.windows(); ++i)
    for (int32_t c : {4, 5}) m.at(c, i) = change(m.at(c, i));
}

void fit_base(EditedDecay& d) {
  std::vector<std::pair<double, double>> points;
  if (d.time_series) {
    const auto [from, to] = series_fit_range(d.samples.size());
    for (int64_t i = std::max<int64_t>(from, 1); i <= to; ++i)
      points.emplace_back(d.rate / (1000.0 * static_cast<double>(i)),
                          d.samples.at(static_cast<size_t>(i - 1)));
    const double b = fit_base_level(points);
    for (float& v : d.samples) v = static_cast<float>(v - b);
    return;
  }
  for (int32_t i = 3; i <= d.windows.windows() - 2; ++i)
    points.emplace_back(std::pow(d.windows.at(1, i) / 1000.0, 0.9), d.windows.at(4, i));
  const double b = fit_base_level(points);
  for_working_columns(d.windows, [b](float v) { return static_cast<float>(v - b); });
}

void power_law(EditedDecay& d) {
  double m = 0, s_x = 0, s_xx = 0, s_vx = 0, s_v = 0;
  const auto add = [&](double x, double v) {
    if (!(v > missing_below)) return;
    m += 1;
    s_x += x;
    s_xx += x * x;
    s_vx += v * x;
    s_v += v;
  };
  if (d.time_series) {
    const auto [from, to] = series_fit_range(d.samples.size());
    for (int64_t i = std::max<int64_t>(from, 1); i <= to; ++i)
      add(d.rate / (1000.0 * static_cast<double>(i)), d.samples.at(static_cast<size_t>(i - 1)));
    const double den = m * s_xx - s_x * s_x;
    if (m < 2 || den == 0) throw std::domain_error("power-law fit without rows");
    const double a = (s_v * s_xx - s_vx * s_x) / den;
    for (float& v : d.samples) v = static_cast<float>(v - a);
    return;
  }
  for (int32_t i = 2; i <= d.windows.windows() - 1; ++i)
    add(std::pow(1000.0 / d.windows.at(1, i), 0.85), d.windows.at(4, i));
  const double den = m * s_xx - s_x * s_x;
  if (m <= 1 || den == 0) return;  // the decay stays as it was
  const double k = (m * s_vx - s_v * s_x) / den;
  if (!(k > 0)) return;
  for (int32_t i = 1; i <= d.windows.windows(); ++i) {
    const float value = static_cast<float>(k / std::pow(d.windows.at(1, i) / 1000.0, 0.85));
    d.windows.at(4, i) = value;
    d.windows.at(5, i) = value;
  }
}

void overlap_correction(EditedDecay& d) {
  if (d.time_series) throw std::invalid_argument("overlap correction of a time series");
  DecayMatrix& m = d.windows;
  for (int32_t i = 1; i <= m.windows(); ++i) m.at(4, i) = m.at(6, i);
  for (int32_t i = 1; i < m.windows(); ++i) {
    const double weight = (i % 2 == 1) ? 0.14287 : 0.2;
    const double share = (static_cast<double>(m.at(6, i)) + m.at(6, i + 1)) * weight;
    m.at(4, i) = static_cast<float>(m.at(4, i) - share / 2);
    m.at(4, i + 1) = static_cast<float>(m.at(4, i + 1) - share / 2);
  }
  for (int32_t i = 1; i <= m.windows(); ++i) m.at(5, i) = m.at(4, i);
}

}  // namespace

float scaled_value(float value, float scale, float offset) {
  // Missing and unset markers stay markers: scaled they would count as values.
  if (!(value > missing_below)) return value;
  return scale * value + offset;
}

bool action_edits_decay(int16_t action) {
  if (action < 0) return true;
  switch (static_cast<DecayAction>(action)) {
    case DecayAction::Flip:
    case DecayAction::FitEmCoupling:
    case DecayAction::RemoveEmCoupling:
    case DecayAction::ClearEdits:
    case DecayAction::Scale:
    case DecayAction::ClearAllEdits:
    case DecayAction::SetWorkingValues:
    case DecayAction::FlipAll:
    case DecayAction::OverlapCorrection:
    case DecayAction::FitBaseLevel:
      return true;
    default:
      return false;
  }
}

bool apply_decay_action(int16_t action, EditedDecay& d, const DecayOutputs& caller_values) {
  const ProcessingState& s = processing_state();
  const float scale = s.decay_scale;
  const float offset = s.decay_offset;
  const auto samples_or_working = [&](const std::function<float(float)>& change) {
    if (d.time_series)
      for (float& v : d.samples) v = change(v);
    else
      for_working_columns(d.windows, change);
  };
  switch (static_cast<DecayAction>(action)) {
    case DecayAction::Flip:
    case DecayAction::FlipAll:
      samples_or_working([&](float v) { return scaled_value(v, scale, 0.0f); });
      return true;
    case DecayAction::Scale:
      samples_or_working([&](float v) { return scaled_value(v, scale, offset); });
      return true;
    case DecayAction::ClearEdits:
    case DecayAction::ClearAllEdits:
      if (!d.time_series)
        for (int32_t i = 1; i <= d.windows.windows(); ++i)
          d.windows.at(4, i) = d.windows.at(5, i) = d.windows.at(6, i);
      return true;
    case DecayAction::SetWorkingValues:
      if (d.time_series)
        for (size_t i = 0; i < d.samples.size(); ++i)
          d.samples[i] = caller_values(static_cast<int32_t>(i + 1));
      else
        for (int32_t i = 1; i <= d.windows.windows(); ++i) d.windows.at(4, i) = caller_values(i);
      return true;
    case DecayAction::RemoveEmCoupling:
      if (!ask_em_amplitude()) return false;
      remove_em_decay(d.time_series ? nullptr : &d.windows, d.time_series ? &d.samples : nullptr,
                      d.rate);
      return true;
    case DecayAction::FitEmCoupling:
      fit_em_amplitude(d.time_series ? nullptr : &d.windows, d.time_series ? &d.samples : nullptr,
                       d.rate);
      remove_em_decay(d.time_series ? nullptr : &d.windows, d.time_series ? &d.samples : nullptr,
                      d.rate);
      return true;
    case DecayAction::OverlapCorrection:
      overlap_correction(d);
      return true;
    case DecayAction::FitBaseLevel:
      fit_base(d);
      return true;
    case DecayAction::PowerLawDecay:
      power_law(d);
      return true;
    default:
      return true;  // other negative codes store the decay unchanged
  }
}

}  // namespace orvex::processing

#include "processing/decay/decay_results.h"

#include "processing/decay/chargeability_rules.h"
#include "processing/processing_state.h"
#include "util/runtime/program_preferences.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace orvex::processing {

namespace {

void window_outputs(const DecayMatrix& m, const ResultRequest& r, DecayOutputs& out) {
  const int32_t k = r.output_count;
  const TimeWindowSet& set = current_window_set();
  if (set.Windows.size() < static_cast<size_t>(k) || set.Widths.size() < static_cast<size_t>(k))
    throw std::out_of_range("the current window set has fewer windows than asked for");
  const std::span<const float> centres(set.Windows.data(), static_cast<size_t>(k));
  const std::span<const float> widths(set.Widths.data(), static_cast<size_t>(k));
  if (r.time_series) {
    std::vector<float> means(static_cast<size_t>(k));
    time_series_window_means(m.column(4), r.rate, centres, widths, means);
    for (int32_t i = 1; i <= k; ++i) out(i) = means[static_cast<size_t>(i - 1)];
    return;
  }
  if (r.time_windows() == set.ID) {
    // The decay's own windows: its values in order, -9999 past its last.
    const std::span<float> to = out.window_values();
    if (to.size() < static_cast<size_t>(k)) {
      // Rows, or an array too small for the windows: out() places or refuses each value.
      for (int32_t i = 1; i <= k; ++i) out(i) = i <= m.windows() ? m.at(4, i) : -9999.0f;
      return;
    }
    const std::span<const float> values = m.column(4);
    const size_t held = std::min(values.size(), static_cast<size_t>(k));
    std::copy_n(values.begin(), held, to.begin());
    std::fill(to.begin() + static_cast<std::ptrdiff_t>(held), to.begin() + k, -9999.0f);
    return;
  }
  for (int32_t i = 1; i <= k; ++i) {
    const float half = widths[static_cast<size_t>(i - 1)] / 2;
    const float centre = centres[static_cast<size_t>(i - 1)];
    out(i) = resample_window(m.column(1), m.column(2), m.column(4), centre - half, centre + half,
                             PartialStart::FromFirstWindow)
                 .value_or(-9999.0f);
  }
}

void frequency_outputs(const DecayMatrix& m, const ResultRequest& r, DecayOutputs& out) {
  if (!out.two_dimensional() || out.last_field() < 2)
    throw std::out_of_range("frequency outputs need rows of abscissa, amplitude and phase");
  for (int32_t i = 1; i <= m.windows(); ++i) {
    out(0, i) = m.at(1, i);
    out(1, i) = m.at(4, i);
    out(2, i) = m.at(3, i);
    if (out.last_field() >= 3) out(3, i) = m.at(6, i);
  }
  for (int32_t i = m.windows() + 1; i <= r.output_count; ++i) out(0, i) = -1.0f;
}

void frequency_chargeability(DecayMatrix& m, float& mx, float& total) {
  if (m.windows() < 4) throw std::out_of_range("a frequency decay needs four rows");
  total = m.at(3, 2);
  if (!(m.at(3, 2) > -99999 && m.at(3, 3) > -99999 && m.at(3, 4) > -99999)) {
    mx = -9999.0f;
    return;
  }
  const Decoupling rule = decoupling_coefficients(util::program_preferences().DecouplingMethod);
  const bool amplitudes_valid = m.at(6, 2) > -9999 && m.at(6, 3) > -9999 && m.at(6, 4) > -9999;
  m.at(6, 1) =
      amplitudes_valid ? static_cast<float>(rule(m.at(6, 2), m.at(6, 3), m.at(6, 4))) : -9999.0f;
  const PhaseAmplitude zero = zero_frequency_values(m);
  const double phase = zero.phase;
  m.at(4, 1) = static_cast<float>(zero.amplitude);
  mx = static_cast<float>(phase);
  m.at(3, 1) = mx;
  m.at(5, 1) = mx;
}

}  // namespace

DecayMatrix time_series_result_matrix(const std::vector<float>& samples, float rate,
                                      const std::vector<float>* em_means) {
  DecayMatrix m;
  const int32_t n = static_cast<int32_t>(samples.size());
  m.resize(n);
  for (int32_t i = 1; i <= n; ++i) {
    float value = samples[static_cast<size_t>(i - 1)];
    if (em_means) value -= em_means->at(static_cast<size_t>(i - 1));
    m.at(4, i) = value;
    m.at(1, i) = static_cast<float>((i - 0.5) * 1000.0 / rate);
    m.at(2, i) = static_cast<float>(1000.0 / rate);
  }
  return m;
}

void compute_decay_results(DecayMatrix& m, const ResultRequest& r, float& mx,
                           float& total_chargeability, float& first_secondary_voltage,
                           DecayOutputs& output_values) {
  if (m.windows() < 1) throw std::out_of_range("empty decay");
  const float first = m.at(4, 1);
  first_secondary_voltage = first <= -1e30f ? first : r.primary_voltage() * first / 1000.0f;

  if (r.output_count > 0) {
    if (r.frequency_domain)
      frequency_outputs(m, r, output_values);
    else
      window_outputs(m, r, output_values);
  }

  if (r.frequency_domain) {
    float phase_mx = -9999.0f;
    float total = -9999.0f;
    frequency_chargeability(m, phase_mx, total);
    mx = phase_mx;
    total_chargeability = total;
    return;
  }
  const float interval =
      interval_mean(m.column(1), m.column(2), m.column(4), r.mx_start, r.mx_end).value_or(-9999.0f);
  const float total = width_weighted_mean(m.column(1), m.column(2), m.column(4)).value_or(-999.0f);
  mx = interval;
  total_chargeability = total;
}

}  // namespace orvex::processing

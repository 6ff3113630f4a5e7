#include "processing/decay/reading_chargeability.h"

#include "db/readings/survey_types.h"
#include "debuglog/ignore_failure.h"
#include "processing/decay/chargeability_rules.h"
#include "processing/processing_state.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace orvex::processing {

namespace {

std::span<const float> column(const DecayMatrix& m, int32_t c, size_t rows) {
  if (rows > static_cast<size_t>(m.windows())) throw std::out_of_range("decay column out of range");
  return m.column(c).first(rows);
}

void frequency_mx(db::ReadingValues& reading) {
  DecayMatrix m = reading.ReadingData;
  if (!(m.at(3, 2) > -99999 && m.at(3, 3) > -99999 && m.at(3, 4) > -99999)) return;
  const PhaseAmplitude zero = zero_frequency_values(m);
  const double phase = zero.phase;
  const double amplitude = zero.amplitude;
  m.at(4, 1) = static_cast<float>(amplitude);
  m.at(3, 1) = static_cast<float>(phase);
  m.at(5, 1) = static_cast<float>(phase);
  m.at(6, 1) = static_cast<float>(amplitude);
  reading.ReadingData = std::move(m);
  // The total is the phase as stored in single precision.
  reading.TotalChargeability = reading.ReadingData.at(3, 1);
  reading.Mx = phase;
}

void time_domain_mx(db::ReadingValues& reading) {
  const TimeWindowSet& set = current_window_set();
  const size_t n = static_cast<size_t>(set.NumWindows);
  const std::span<const float> centres = std::span<const float>(set.Windows).first(n);
  const std::span<const float> widths = std::span<const float>(set.Widths).first(n);
  const std::span<const float> values = column(reading.ReadingData, 4, n);
  const auto mx = interval_mean(centres, widths, values, set.MxStart, set.MxEnd);
  const auto total = width_weighted_mean(centres, widths, values);
  if (mx) reading.Mx = *mx;
  if (total) reading.TotalChargeability = *total;
}

}  // namespace

void calculate_reading_mx(db::ReadingValues& reading) {
  const TimeWindowSet& set = current_window_set();
  if (set.NumWindows < 2) return;
  kestrine::debuglog::ignore_failure(
      "a decay that cannot give the values leaves the reading as it was", [&] {
        if (set.Windows.size() < static_cast<size_t>(set.NumWindows) ||
            set.Widths.size() < static_cast<size_t>(set.NumWindows))
          return;
        if (reading.DataType == db::DataType::FrequencyDomain)
          frequency_mx(reading);
        else
          time_domain_mx(reading);
      });
}

void resample_decay_to_windows(const db::ReadingValues& reading, int32_t column_number,
                               int32_t count, std::span<float> values) {
  resample_decay_to_windows(reading, column_number, current_window_set(), count, values);
}

void resample_decay_to_windows(const db::ReadingValues& reading, int32_t column_number,
                               const TimeWindowSet& set, int32_t count, std::span<float> values) {
  if (count <= 0) return;
  const size_t k = std::min(static_cast<size_t>(count), values.size());
  std::fill_n(values.begin(), k, -9999.0f);
  const size_t windows = std::min({k, set.Windows.size(), set.Widths.size()});
  const std::span<const float> centres = std::span<const float>(set.Windows).first(windows);
  const std::span<const float> widths = std::span<const float>(set.Widths).first(windows);
  const DecayMatrix& m = reading.ReadingData;
  const size_t n = static_cast<size_t>(std::clamp(reading.NumSamples, 0, m.windows()));
  kestrine::debuglog::ignore_failure("values that cannot be formed stay -9999", [&] {
    if (reading.SamplesPerSecond > 0) {
      time_series_window_means(column(m, 1, n), reading.SamplesPerSecond, centres, widths,
                               values.first(windows));
      return;
    }
    const std::span<const float> v = column(m, column_number, n);
    // A merged set (ID 0) holds no reading's windows one for one.
    if (set.ID > 0 && reading.TimeWindows == set.ID) {
      std::copy_n(v.begin(), std::min(k, n), values.begin());
      return;
    }
    const std::span<const float> t = column(m, 1, n);
    const std::span<const float> u = column(m, 2, n);
    for (size_t i = 0; i < windows; ++i) {
      const float half = widths[i] / 2;
      values[i] =
          resample_window(t, u, v, centres[i] - half, centres[i] + half, PartialStart::NoValue)
              .value_or(-9999.0f);
    }
  });
}

}  // namespace orvex::processing

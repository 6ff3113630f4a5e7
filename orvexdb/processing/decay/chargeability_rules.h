// The computations that the chargeability of an imported reading and the decay engine
// share: the mean over the chargeability interval, the width-weighted total, the
// zero-frequency extrapolation and the resampling of a decay onto other windows.
#pragma once

#include "processing/decay/decay_matrix.h"

#include <cstdint>
#include <optional>
#include <span>

namespace orvex::processing {

// Values at or below this count as missing.
inline constexpr float missing_below = -9990.0f;

// Mean of the values over [start, end), each window weighted by the length of the
// interval it covers, measured from where the previous window's share ended. None when
// start is not below end, no window ends after start or no valid value is covered.
std::optional<float> interval_mean(std::span<const float> centres, std::span<const float> widths,
                                   std::span<const float> values, float start, float end);

// Σ value × width / Σ width over the windows centred after 0 with a valid value; none
// when that width sum is 0.
std::optional<float> width_weighted_mean(std::span<const float> centres,
                                         std::span<const float> widths,
                                         std::span<const float> values);

// The coefficients of the extrapolation to zero frequency, X0 = a X1 - b X3 + c X5.
struct Decoupling {
  double a, b, c;
  double operator()(double x1, double x3, double x5) const { return a * x1 - b * x3 + c * x5; }
};
Decoupling decoupling_coefficients(int32_t method);

// Phase (mrad) and amplitude at zero frequency from the harmonics' amplitudes and
// phases, extrapolated as real and imaginary parts.
struct PhaseAmplitude {
  double phase;
  double amplitude;
};
PhaseAmplitude extrapolate_components(const Decoupling& rule, const double amplitude[3],
                                      const double phase[3]);

// The zero-frequency phase and amplitude of a frequency decay from its rows 2 to 4 by
// the decoupling and averaging methods of the program preferences.
PhaseAmplitude zero_frequency_values(const DecayMatrix& m);

// Where the resampling onto a window of another set starts when the decay begins inside
// the window: at the decay's first window (the engine's rule) or not at all (the
// display's rule, which gives no value then).
enum class PartialStart { FromFirstWindow, NoValue };

// The decay (t centres, u widths, v values) resampled onto the window [a, b]; none when
// it cannot be formed.
std::optional<float> resample_window(std::span<const float> t, std::span<const float> u,
                                     std::span<const float> v, float a, float b, PartialStart rule);

// Means of a time series (samples at `rate` per second) over each window (centres,
// widths) from window 1 until the window that reaches the last sample; windows after
// it get -9999, not a value.
void time_series_window_means(std::span<const float> samples, float rate,
                              std::span<const float> centres, std::span<const float> widths,
                              std::span<float> out);

}  // namespace orvex::processing

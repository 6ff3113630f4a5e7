// The arithmetic of merging TEM decays: stacking repeats window by window, the standard
// error at one delay window, resampling a decay onto other windows through a cubic
// spline of its signed logarithm, and blending a higher gain into a lower one with a
// cubic taper. No database here; average_em_data feeds it rows.
#pragma once

#include "import/em_averaging/em_average_state.h"
#include "import/import_state.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvex::import {

// The stored null of a decay value; anything at or below kMissingDecayLimit is missing.
inline constexpr double kMissingDecay = -1e32;
inline constexpr double kMissingDecayLimit = -1e30;

// A value that takes part in a stack or a merge: above the missing limit and finite.
bool is_usable_decay_value(double v);

// A count and a sum per window (window 1 at index 0).
class WindowAccumulator {
 public:
  explicit WindowAccumulator(int32_t windows = 0) { clear(windows); }
  void clear(int32_t windows);
  int32_t windows() const { return static_cast<int32_t>(count_.size()); }
  // Counts v at window i (from 0) when it is usable; false when it was not.
  bool add(int32_t i, double v);
  // Per window: sum / count, or kMissingDecay where nothing was counted.
  std::vector<double> means() const;
  // Whether any window counted a value.
  bool any() const;

 private:
  std::vector<int32_t> count_;
  std::vector<double> sum_;
};

// The standard error of the mean of the values given: 0 for fewer than two values or a
// variance that is not positive.
class StandardErrorSums {
 public:
  void add(double v);
  double standard_error() const;

 private:
  int32_t m_ = 0;
  double s_ = 0, q_ = 0;
};

// y = v for |v| <= 1, log10(v) + 1 above 1, -(log10(-v) + 1) below -1; and back.
double signed_log(double v);
double inverse_signed_log(double f);

// The windows of a decay: centre time and value per window.
struct DecayPoints {
  std::vector<double> times;
  std::vector<double> values;
};

// Adds the decay's spline, in the signed-log domain, at each target window whose centre
// lies within one window width of the decay's usable times. False, adding nothing,
// when fewer than two usable windows remain. Windows whose time does not follow the one
// before are passed over: a spline needs increasing times. Throws when the numerical
// library is not available.
bool resample_decay(const DecayPoints& decay, const EmMergeWindowSet& target,
                    WindowAccumulator& into);

// The weight of the lower gain at window i (from 1) of a taper centred on window k over
// t windows on either side: 1 before, 0 after, half at the centre, and
// (1 - ((i - k) / t)^3) / 2 inside.
double taper_weight(int32_t i, int32_t k, int32_t t);

// Blends b into a window by window: a missing b leaves a, a missing a takes b, otherwise
// a = w a + (1 - w) b with the taper weight.
void taper_gain_into(std::vector<double>& a, std::span<const double> b, int32_t k, int32_t t);

// The centre and the taper zone on the merge windows, lowering merge_delay_window to
// half the window count (halves to even) when it lies beyond the last window. None while
// the setting is not positive or the set has no window: the marker then stays as it was.
std::optional<TemMergeMarker> merge_range(const EmMergeWindowSet& set, int32_t& merge_delay_window,
                                          int32_t taper_width);

}  // namespace orvex::import

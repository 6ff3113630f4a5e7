// The decay of one reading in memory.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace orvex::db {

// The decay of one reading: values 1 to 6 (time, width, phase, working values, second
// working copy, unedited values) of windows 1 to the window count. The values are kept
// value after value, the order of the stored ReadingData blob, so each value of all
// windows is one contiguous run. A time series keeps its samples as value 1.
class DecayMatrix {
 public:
  static constexpr int kValues = 6;

  int32_t windows() const { return windows_; }
  // Keeps the values of the windows that remain; new windows hold 0.
  void resize(int32_t windows);
  // Value 1 to 6 of window 1 to windows(); std::out_of_range outside.
  float& at(int value, int32_t window);
  float at(int value, int32_t window) const;
  // Value 1 to 6 of every window; std::out_of_range for another value.
  std::span<float> column(int value);
  std::span<const float> column(int value) const;
  // All values in stored order: value 1 of every window, then value 2, and so on.
  std::span<const float> stored_values() const { return values_; }
  // Takes values in stored order; false (matrix untouched) unless there are exactly six
  // a window.
  bool assign_stored(int32_t windows, std::vector<float> values);
  // Takes `windows` windows, all values to be written through the span it gives (stored
  // order), in the storage it holds where that is large enough: a walk that reads each
  // reading's decay into one matrix allocates only for its longest. Negative counts as 0.
  std::span<float> stored_values_to_fill(int32_t windows);

 private:
  int32_t windows_ = 0;
  std::vector<float> values_;
};

}  // namespace orvex::db

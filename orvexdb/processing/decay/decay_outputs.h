// The caller's array of output windows of the decay engine: one value per window for a
// time-domain reading, or rows of (abscissa, amplitude, phase[, amplitude as imported])
// per frequency row for a frequency-domain reading.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace orvex::processing {

class DecayOutputs {
 public:
  DecayOutputs() = default;
  // Indices 1 to count.
  static DecayOutputs windows(int32_t count) { return DecayOutputs(-1, count); }
  // First index 0 to last_field (2 or 3), second index 1 to count.
  static DecayOutputs frequency_rows(int32_t last_field, int32_t count) {
    return DecayOutputs(last_field, count);
  }

  bool two_dimensional() const { return last_field_ >= 0; }
  int32_t last_field() const { return last_field_; }
  int32_t count() const { return count_; }

  // Windows 1 to count of a one-value-a-window array, in order; empty for rows.
  std::span<float> window_values() {
    return two_dimensional() ? std::span<float>() : std::span<float>(values_);
  }

  // Out-of-range indexes raise std::out_of_range: an array too small for the values.
  float& operator()(int32_t i) { return values_.at(index(0, i)); }
  float operator()(int32_t i) const { return values_.at(index(0, i)); }
  float& operator()(int32_t field, int32_t i) { return values_.at(index(field, i)); }
  float operator()(int32_t field, int32_t i) const { return values_.at(index(field, i)); }

 private:
  DecayOutputs(int32_t last_field, int32_t count)
      : last_field_(last_field),
        count_(count),
        values_(static_cast<size_t>(std::max(count, 0)) *
                    static_cast<size_t>(last_field >= 0 ? last_field + 1 : 1),
                0.0f) {}
  size_t index(int32_t field, int32_t i) const {
    const int32_t fields = last_field_ >= 0 ? last_field_ + 1 : 1;
    if (field < 0 || field >= fields || i < 1 || i > count_)
      throw std::out_of_range("output window index out of range");
    return static_cast<size_t>(i - 1) * static_cast<size_t>(fields) + static_cast<size_t>(field);
  }
  int32_t last_field_ = -1;
  int32_t count_ = 0;
  std::vector<float> values_;
};

}  // namespace orvex::processing

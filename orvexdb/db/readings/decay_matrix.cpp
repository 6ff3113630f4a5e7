#include "db/readings/decay_matrix.h"

#include <algorithm>
#include <stdexcept>

namespace orvex::db {
namespace {

std::size_t slot(int value, int32_t window, int32_t windows) {
  if (value < 1 || value > DecayMatrix::kValues || window < 1 || window > windows)
    throw std::out_of_range("Subscript out of range");
  return static_cast<std::size_t>(value - 1) * static_cast<std::size_t>(windows) +
         static_cast<std::size_t>(window - 1);
}

}  // namespace

void DecayMatrix::resize(int32_t windows) {
  const int32_t n = std::max(windows, 0);
  std::vector<float> values(static_cast<std::size_t>(n) * kValues, 0.0f);
  const int32_t kept = std::min(n, windows_);
  for (int v = 0; v < kValues; ++v)
    std::copy_n(values_.begin() + static_cast<std::ptrdiff_t>(v) * windows_, kept,
                values.begin() + static_cast<std::ptrdiff_t>(v) * n);
  windows_ = n;
  values_ = std::move(values);
}

float& DecayMatrix::at(int value, int32_t window) { return values_[slot(value, window, windows_)]; }

float DecayMatrix::at(int value, int32_t window) const {
  return values_[slot(value, window, windows_)];
}

std::span<float> DecayMatrix::column(int value) {
  if (value < 1 || value > kValues) throw std::out_of_range("Subscript out of range");
  return std::span<float>(values_).subspan(static_cast<std::size_t>(value - 1) * windows_,
                                           static_cast<std::size_t>(windows_));
}

std::span<const float> DecayMatrix::column(int value) const {
  return const_cast<DecayMatrix&>(*this).column(value);
}

std::span<float> DecayMatrix::stored_values_to_fill(int32_t windows) {
  windows_ = std::max(windows, 0);
  values_.resize(static_cast<std::size_t>(windows_) * kValues);
  return values_;
}

bool DecayMatrix::assign_stored(int32_t windows, std::vector<float> values) {
  if (windows < 0 || values.size() != static_cast<std::size_t>(windows) * kValues) return false;
  windows_ = windows;
  values_ = std::move(values);
  return true;
}

}  // namespace orvex::db

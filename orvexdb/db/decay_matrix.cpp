#include "db/decay_matrix.h"

#include <algorithm>
#include <stdexcept>

namespace orvex::db {
namespace {

std::size_t slot(int value, int32_t window, int32_t windows) {
  if (value < 1 || value > 6 || window < 1 || window > windows)
    throw std::out_of_range("Subscript out of range");
  return static_cast<std::size_t>(window - 1) * 6 + static_cast<std::size_t>(value - 1);
}

}  // namespace

void DecayMatrix::resize(int32_t windows) {
  windows_ = std::max(windows, 0);
  values_.resize(static_cast<std::size_t>(windows_) * 6, 0.0f);
}

float& DecayMatrix::at(int value, int32_t window) { return values_[slot(value, window, windows_)]; }

float DecayMatrix::at(int value, int32_t window) const {
  return values_[slot(value, window, windows_)];
}

}  // namespace orvex::db

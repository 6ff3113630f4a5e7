#include "db/reading_record.h"

#include "db/null_values.h"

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

void ReadingRecord::reset_measured_values(int32_t n) {
  TotalChargeability = kNullData;
  Mx = kNullData;
  ApparentResistivity = kNullData;
  SelfPotential = kNullData;
  PrimaryVoltage = kNullData;
  TransmitterCurrent = static_cast<float>(kNullValue);
  SD = kNullData;
  // A count beyond the decay would write outside it; only the windows held are reset.
  const int32_t last = std::min(n, ReadingData.windows());
  for (int32_t w = 1; w <= last; ++w)
    for (int v = 4; v <= 6; ++v) ReadingData.at(v, w) = static_cast<float>(kNullCoord);
  TxFourierCoefficientReal = 1.0f;
  TxFourierCoefficientImag = 1.0f;
  UNIXTime = -1.0;
}

}  // namespace orvex::db

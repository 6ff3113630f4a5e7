// A two-dimensional Single array as hosts pass colour tables to the viewer: each
// dimension has its own lower and upper bound (a host may number from 0 or 1), and an
// element outside the bounds is a subscript error to the caller, never a stray write.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace qelgrid::viewer {

class HostSingleTable {
 public:
  // Rows row_low..row_high by columns column_low..column_high, all `fill`.
  HostSingleTable(int32_t row_low, int32_t row_high, int32_t column_low, int32_t column_high,
                  float fill = 0.0f)
      : row_low_(row_low),
        row_high_(row_high),
        column_low_(column_low),
        column_high_(column_high),
        values_(extent(row_low, row_high) * extent(column_low, column_high), fill) {}

  // Throws std::out_of_range ("Subscript out of range") outside the bounds.
  float& operator()(int32_t row, int32_t column) { return values_[offset(row, column)]; }
  float operator()(int32_t row, int32_t column) const { return values_[offset(row, column)]; }

  int32_t row_low() const { return row_low_; }
  int32_t row_high() const { return row_high_; }
  int32_t column_low() const { return column_low_; }
  int32_t column_high() const { return column_high_; }

 private:
  static size_t extent(int32_t low, int32_t high) {
    return high >= low ? static_cast<size_t>(static_cast<int64_t>(high) - low + 1) : 0;
  }
  size_t offset(int32_t row, int32_t column) const {
    if (row < row_low_ || row > row_high_ || column < column_low_ || column > column_high_)
      throw std::out_of_range("Subscript out of range");
    return static_cast<size_t>(row - row_low_) * extent(column_low_, column_high_) +
           static_cast<size_t>(column - column_low_);
  }

  int32_t row_low_, row_high_, column_low_, column_high_;
  std::vector<float> values_;
};

}  // namespace qelgrid::viewer

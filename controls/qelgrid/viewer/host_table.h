// Arrays as hosts pass them to the viewer: a two-dimensional Single array for colour
// tables and a one-dimensional Int32 array for histogram tables. Each dimension has its
// own lower and upper bound (a host may number from 0 or 1), and an element outside the
// bounds is a subscript error to the caller, never a stray write.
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

// A one-dimensional Int32 array, elements low..high.
class HostLongArray {
 public:
  HostLongArray(int32_t low, int32_t high, int32_t fill = 0)
      : low_(low),
        values_(high >= low ? static_cast<size_t>(static_cast<int64_t>(high) - low + 1) : 0, fill) {
  }

  // Throws std::out_of_range ("Subscript out of range") outside the bounds.
  int32_t& operator()(int32_t i) { return values_[offset(i)]; }
  int32_t operator()(int32_t i) const { return values_[offset(i)]; }

  int32_t low() const { return low_; }
  int32_t high() const { return low_ + static_cast<int32_t>(values_.size()) - 1; }

 private:
  size_t offset(int32_t i) const {
    if (i < low_ || static_cast<int64_t>(i) - low_ >= static_cast<int64_t>(values_.size()))
      throw std::out_of_range("Subscript out of range");
    return static_cast<size_t>(static_cast<int64_t>(i) - low_);
  }

  int32_t low_;
  std::vector<int32_t> values_;
};

}  // namespace qelgrid::viewer

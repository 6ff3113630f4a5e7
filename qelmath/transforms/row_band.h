// A band of grid rows held while a pass moves through a grid file: rows are appended at
// the newest end and, once the band is full, each new row takes the slot of the oldest,
// so only the band's own rows are ever in memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/work_memory.h"

namespace qel::transforms {

class RowBand {
 public:
  RowBand(int32_t rows, int32_t columns)
      : capacity_(static_cast<size_t>(std::max(rows, 0))),
        columns_(static_cast<size_t>(std::max(columns, 0))),
        data_(try_alloc_work<float>(std::max<size_t>(capacity_ * columns_, 1))),
        slots_(capacity_) {
    for (size_t m = 0; m < capacity_; ++m) slots_[m] = m;
  }
  bool allocated() const { return data_ != nullptr; }
  // Makes room for a new row and returns it.
  float* advance() {
    if (held_ < capacity_) return row(held_++);
    std::rotate(slots_.begin(), slots_.begin() + 1, slots_.end());
    return row(capacity_ - 1);
  }
  bool full() const { return held_ == capacity_; }
  float* row(size_t m) { return data_.get() + slots_[m] * columns_; }
  const float* row(size_t m) const { return data_.get() + slots_[m] * columns_; }
  float* newest() { return row(held_ - 1); }
  // Row m (0 the oldest) at 1-based column q.
  float at(size_t m, int32_t q) const {
    return data_[slots_[m] * columns_ + static_cast<size_t>(q - 1)];
  }

 private:
  size_t capacity_, columns_;
  size_t held_ = 0;
  std::unique_ptr<float[]> data_;
  std::vector<size_t> slots_;
};

}  // namespace qel::transforms

#include "export/res3d_old/old_res3d_reading_table.h"

#include <algorithm>
#include <stdexcept>

namespace orvex::output {

void OldRes3dReadingTable::prepare(int32_t count) {
  slot_count_ = 0;
  line_orientation = 0;
  resistivity_count = 0;
  loaded.clear();
  const auto wanted = static_cast<std::size_t>(std::max(count, 0));
  if (slots_.size() < wanted) {
    slots_.assign(wanted, OldRes3dSlot{});
    order_.assign(wanted, 0);
  }
  capacity_ = std::max(count, 0);
}

void OldRes3dReadingTable::reserve_slots(std::size_t readings) {
  // The storage grows a block past the last slot.
  slots_.reserve(readings + kGrowth);
  order_.reserve(readings + kGrowth);
}

int32_t OldRes3dReadingTable::insert_slot(int32_t position) {
  if (position < 1 || position > slot_count_ + 1)
    throw std::out_of_range("A slot position lies outside the reading table");
  if (slot_count_ + 1 > capacity_) {
    capacity_ += kGrowth;
    const auto room = static_cast<std::size_t>(capacity_);
    if (slots_.size() < room) {
      slots_.resize(room);
      order_.resize(room, 0);
    }
  }
  const int32_t k = ++slot_count_;
  const auto q = static_cast<std::ptrdiff_t>(position - 1);
  std::move_backward(order_.begin() + q, order_.begin() + (k - 1), order_.begin() + k);
  order_[static_cast<std::size_t>(q)] = k;
  slot(k) = OldRes3dSlot{};
  return k;
}

}  // namespace orvex::output

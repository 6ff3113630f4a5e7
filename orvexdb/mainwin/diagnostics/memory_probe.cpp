#include "mainwin/diagnostics/memory_probe.h"

#include <cstring>
#include <new>

#include "mainwin/diagnostics/memory_status.h"
#include "util/numbers/number_format.h"

namespace orvex::mainwin {

MemoryProbe::~MemoryProbe() = default;

void MemoryProbe::action(bool keep_blocks) {
  if (caption_ == "Start") {
    running_ = true;
    keep_blocks_ = keep_blocks;
    budget_ = budget_override_ ? *budget_override_ : memory_that_can_be_taken();
    caption_ = "Stop";
  } else if (caption_ == "Stop") {
    running_ = false;
    caption_ = "Reset";
  } else {
    running_ = false;
    stopped_at_limit_ = false;
    release_all();
    count_ = 0;
    caption_ = "Start";
  }
}

std::optional<MemoryProbe::Block> MemoryProbe::make_block(std::uint64_t size, BlockKind kind,
                                                          std::uint64_t replaced) {
  if (held_ - replaced + size > budget_) return std::nullopt;
  Block b;
  b.bytes.reset(new (std::nothrow) std::uint8_t[size]);
  if (!b.bytes) return std::nullopt;
  b.size = size;
  // Every page is written, so that the memory is really taken: a text holds blanks
  // (two bytes each, the blank's low byte first), an array zeros.
  if (kind == BlockKind::String) {
    for (std::uint64_t i = 0; i + 1 < size; i += 2) {
      b.bytes[i] = ' ';
      b.bytes[i + 1] = 0;
    }
  } else {
    std::memset(b.bytes.get(), 0, size);
  }
  return b;
}

std::optional<MemoryProbe::Block> MemoryProbe::copy_block(const Block& from) {
  if (held_ + from.size > budget_) return std::nullopt;
  Block b;
  b.bytes.reset(new (std::nothrow) std::uint8_t[from.size]);
  if (!b.bytes) return std::nullopt;
  b.size = from.size;
  std::memcpy(b.bytes.get(), from.bytes.get(), from.size);
  return b;
}

void MemoryProbe::put(int slot, Block block) {
  Block& s = slots_[static_cast<size_t>(slot)];
  held_ -= s.size;
  held_ += block.size;
  s = std::move(block);
}

void MemoryProbe::release_all() {
  for (Block& s : slots_) s = Block{};
  held_ = 0;
}

void MemoryProbe::stop_at_limit() {
  stopped_at_limit_ = true;
  running_ = false;
  caption_ = "Reset";
}

void MemoryProbe::step() {
  if (!running_ || stopped_at_limit_) return;
  if (keep_blocks_ && count_ > 0) {
    // Slot 1024 does not exist: the probe ends there.
    if (count_ >= kSlots) return stop_at_limit();
    auto copy = copy_block(slots_[0]);
    if (!copy) return stop_at_limit();
    put(count_, std::move(*copy));
    ++count_;
    return;
  }
  const std::uint64_t size = static_cast<std::uint64_t>(count_ + 1) * kBlockBytes;
  if (kind_ == BlockKind::String) {
    // The new text replaces the one in slot 0, which stays when there is no room.
    auto block = make_block(size, kind_, slots_[0].size);
    if (!block) return stop_at_limit();
    put(0, std::move(*block));
  } else {
    auto block = make_block(size, kind_);
    if (!block) return stop_at_limit();
    if (keep_blocks_) put(count_, std::move(*block));
    // Without "Use array" the block only shows that it could be had.
  }
  count_ = keep_blocks_ ? 1 : count_ + 1;
}

std::string MemoryProbe::size_text() const { return probe_size_text(count_); }

std::string probe_size_text(int blocks) {
  const double mib = static_cast<double>(blocks) * 25.0;
  if (mib >= 1024) return util::format_pattern_for_display(mib / 1024.0, "0.00") + "GB";
  return util::format_pattern_for_display(mib, "0") + "MB";
}

}  // namespace orvex::mainwin

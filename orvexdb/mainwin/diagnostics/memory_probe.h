// The memory monitor's probe: how much memory the program can take, found by taking
// blocks of 25 MiB one timer tick after another until no more can be had. On this
// system an allocation does not fail when memory runs out (the kernel ends the program
// instead), so the probe stops at a budget: the memory available plus free swap when
// it starts, or a budget set by the caller.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orvex::mainwin {

// The amount of `blocks` blocks of 25 MiB: "0MB" ... "1000MB", then "1.00GB" and up.
std::string probe_size_text(int blocks);

class MemoryProbe {
 public:
  static constexpr std::uint64_t kBlockBytes = 26'214'400;  // 25 MiB
  static constexpr int kSlots = 1024;
  // What each block holds: a text of blanks (two bytes a character) or an array of
  // bytes, 4-byte or 8-byte numbers.
  enum class BlockKind { String = 0, Byte = 1, Long = 2, Double = 3 };

  MemoryProbe() = default;
  ~MemoryProbe();
  MemoryProbe(const MemoryProbe&) = delete;
  MemoryProbe& operator=(const MemoryProbe&) = delete;

  // "Start", "Stop" or "Reset": the state, shown on the action button.
  const std::string& caption() const { return caption_; }
  // The timer interval in milliseconds: 100 while running, else 1000.
  int timer_interval() const { return running_ ? 100 : 1000; }
  bool running() const { return running_; }
  bool stopped_at_limit() const { return stopped_at_limit_; }
  int block_count() const { return count_; }
  // Bytes the probe holds now.
  std::uint64_t held_bytes() const { return held_; }

  // The action button: Start (with `keep_blocks` from "Use array"), Stop or Reset by
  // the caption.
  void action(bool keep_blocks);
  // One allocation step, when running and not stopped at the limit.
  void step();
  void set_block_kind(BlockKind kind) { kind_ = kind; }
  // The budget for the next start; unset takes the memory that can be taken then.
  void set_budget(std::optional<std::uint64_t> bytes) { budget_override_ = bytes; }
  std::uint64_t budget() const { return budget_; }

  // The amount taken as "Size:" shows it.
  std::string size_text() const;

 private:
  struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint64_t size = 0;
  };
  // A block of `size` bytes filled as its kind is, or nothing when it would pass the
  // budget (after `replaced` held bytes are let go) or cannot be had.
  std::optional<Block> make_block(std::uint64_t size, BlockKind kind, std::uint64_t replaced = 0);
  std::optional<Block> copy_block(const Block& from);
  void put(int slot, Block block);
  void release_all();
  void stop_at_limit();

  std::string caption_ = "Start";
  bool running_ = false;
  bool stopped_at_limit_ = false;
  bool keep_blocks_ = true;
  int count_ = 0;
  BlockKind kind_ = BlockKind::String;
  std::array<Block, kSlots> slots_{};
  std::uint64_t held_ = 0;
  std::uint64_t budget_ = 0;
  std::optional<std::uint64_t> budget_override_;
};

}  // namespace orvex::mainwin

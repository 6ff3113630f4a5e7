// The computer's memory status as the memory monitor reads it: physical memory, swap
// (the "page file") and the program's address space, each total and available, and the
// memory load. Read from /proc/meminfo, the process's own status and its address-space
// limit; the places can be pointed elsewhere for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvex::mainwin {

// Memory kinds: 0 physical memory, 1 page file (swap), 2 virtual memory (address space).
enum MemoryKind : int { kPhysicalMemory = 0, kPageFile = 1, kVirtualMemory = 2 };

// One reading, sizes in bytes.
struct MemoryStatusRecord {
  std::uint32_t length = 0;
  std::uint32_t memory_load = 0;  // percent of physical memory in use
  std::uint64_t total_physical = 0;
  std::uint64_t available_physical = 0;
  std::uint64_t total_page_file = 0;
  std::uint64_t available_page_file = 0;
  std::uint64_t total_virtual = 0;
  std::uint64_t available_virtual = 0;
  std::uint64_t available_extended_virtual = 0;
};

// Where a reading comes from.
struct MemoryStatusSource {
  std::string meminfo_path = "/proc/meminfo";
  std::string process_status_path = "/proc/self/status";
  // The address-space size; unset reads the process's limit (2^47 when unlimited).
  std::optional<std::uint64_t> address_space = {};
};

// Reads the status into `record`; false (record left with zero sizes) when the
// system's figures cannot be read.
bool read_memory_status(const MemoryStatusSource& source, MemoryStatusRecord& record);

// What the program could still take: available physical memory and free swap.
std::uint64_t memory_that_can_be_taken(const MemoryStatusSource& source = {});

class CMemoryStatus {
 public:
  // Reads the status once.
  explicit CMemoryStatus(MemoryStatusSource source = {});

  // Keeps the current reading as the previous one and reads afresh; false when the
  // system's figures could not be read (the reading then has zero sizes).
  bool Refresh();
  int Load() const { return static_cast<int>(current_.memory_load); }
  // Total and available bytes of a kind; other kinds give nothing.
  std::optional<std::uint64_t> Total(int kind) const;
  std::optional<std::uint64_t> Available(int kind) const;
  // Current minus previous available bytes, once a previous reading of the kind had
  // some available.
  std::optional<std::int64_t> Change(int kind) const;
  static std::string FormatBytes(std::uint64_t value, bool with_bytes);

  const MemoryStatusRecord& current() const { return current_; }

 private:
  static std::optional<std::uint64_t> available_of(const MemoryStatusRecord& r, int kind);
  MemoryStatusSource source_;
  MemoryStatusRecord blank_;
  MemoryStatusRecord current_;
  MemoryStatusRecord previous_;
};

}  // namespace orvex::mainwin

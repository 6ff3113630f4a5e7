#include "mainwin/diagnostics/memory_status.h"

#include <sys/resource.h>

#include <fstream>
#include <map>
#include <sstream>

#include "mainwin/diagnostics/byte_counts.h"

namespace orvex::mainwin {

namespace {

// "Name:   1234 kB" lines as a map of names to bytes.
std::map<std::string, std::uint64_t> read_kb_lines(const std::string& path) {
  std::map<std::string, std::uint64_t> values;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::istringstream rest(line.substr(colon + 1));
    std::uint64_t number = 0;
    std::string unit;
    if (!(rest >> number)) continue;
    rest >> unit;
    values[line.substr(0, colon)] = unit == "kB" ? number * 1024 : number;
  }
  return values;
}

std::uint64_t address_space_size(const MemoryStatusSource& source) {
  if (source.address_space) return *source.address_space;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    return static_cast<std::uint64_t>(limit.rlim_cur);
  return std::uint64_t{1} << 47;  // the user half of the 64-bit address space
}

}  // namespace

bool read_memory_status(const MemoryStatusSource& source, MemoryStatusRecord& record) {
  const auto info = read_kb_lines(source.meminfo_path);
  const auto total = info.find("MemTotal");
  if (total == info.end() || total->second == 0) return false;
  auto value = [&](const char* name) -> std::uint64_t {
    auto it = info.find(name);
    return it == info.end() ? 0 : it->second;
  };
  record.total_physical = total->second;
  record.available_physical = info.count("MemAvailable")
                                  ? value("MemAvailable")
                                  : value("MemFree") + value("Buffers") + value("Cached");
  if (record.available_physical > record.total_physical)
    record.available_physical = record.total_physical;
  record.memory_load = static_cast<std::uint32_t>(
      (record.total_physical - record.available_physical) * 100 / record.total_physical);
  record.total_page_file = value("SwapTotal");
  record.available_page_file = value("SwapFree");
  const std::uint64_t space = address_space_size(source);
  const std::uint64_t used = read_kb_lines(source.process_status_path)["VmSize"];
  record.total_virtual = space;
  record.available_virtual = used < space ? space - used : 0;
  record.available_extended_virtual = 0;
  return true;
}

std::uint64_t memory_that_can_be_taken(const MemoryStatusSource& source) {
  MemoryStatusRecord r;
  if (!read_memory_status(source, r)) return 0;
  return r.available_physical + r.available_page_file;
}

CMemoryStatus::CMemoryStatus(MemoryStatusSource source) : source_(std::move(source)) {
  blank_.length = 64;
  Refresh();
}

bool CMemoryStatus::Refresh() {
  previous_ = current_;
  current_ = blank_;
  if (read_memory_status(source_, current_)) return true;
  current_ = blank_;
  return false;
}

std::optional<std::uint64_t> CMemoryStatus::Total(int kind) const {
  switch (kind) {
    case kPhysicalMemory:
      return current_.total_physical;
    case kPageFile:
      return current_.total_page_file;
    case kVirtualMemory:
      return current_.total_virtual;
    default:
      return std::nullopt;
  }
}

std::optional<std::uint64_t> CMemoryStatus::available_of(const MemoryStatusRecord& r, int kind) {
  switch (kind) {
    case kPhysicalMemory:
      return r.available_physical;
    case kPageFile:
      return r.available_page_file;
    case kVirtualMemory:
      return r.available_virtual;
    default:
      return std::nullopt;
  }
}

std::optional<std::uint64_t> CMemoryStatus::Available(int kind) const {
  return available_of(current_, kind);
}

std::optional<std::int64_t> CMemoryStatus::Change(int kind) const {
  const auto before = available_of(previous_, kind);
  const auto now = available_of(current_, kind);
  if (!before || !now || *before == 0) return std::nullopt;
  return static_cast<std::int64_t>(*now) - static_cast<std::int64_t>(*before);
}

std::string CMemoryStatus::FormatBytes(std::uint64_t value, bool with_bytes) {
  return format_bytes(value, with_bytes);
}

}  // namespace orvex::mainwin

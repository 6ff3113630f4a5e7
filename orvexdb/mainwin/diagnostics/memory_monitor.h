// What the memory monitor window shows: the memory figures of each kind and the probe,
// refreshed every timer tick. The window copies these texts into its labels.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "mainwin/diagnostics/memory_probe.h"
#include "mainwin/diagnostics/memory_status.h"

namespace orvex::mainwin {

struct MemoryMonitorTexts {
  std::string load;                      // "37%"
  std::array<std::string, 3> total;      // by memory kind, with the exact bytes
  std::array<std::string, 3> available;  // the same
  std::array<std::string, 3> change;     // "-" before a fall; "0 bytes" before a change is known
  std::string size;                      // what the probe holds
};

class MemoryMonitor {
 public:
  explicit MemoryMonitor(MemoryStatusSource source = {}) : source_(std::move(source)) {}

  MemoryProbe& probe() { return probe_; }
  // The first refresh reads the status, every later one reads it again.
  void refresh();
  // One timer tick: one probe step, then a refresh. Does nothing while the program's
  // event handlers are held off; holds them off itself while it runs.
  void tick();
  const MemoryMonitorTexts& texts() const { return texts_; }

 private:
  MemoryStatusSource source_;
  std::unique_ptr<CMemoryStatus> status_;
  MemoryProbe probe_;
  MemoryMonitorTexts texts_;
};

}  // namespace orvex::mainwin

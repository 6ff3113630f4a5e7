#include "mainwin/diagnostics/memory_monitor.h"

#include <cstdlib>

#include "base/scoped_flag.h"
#include "debuglog/ignore_failure.h"
#include "mainwin/diagnostics/byte_counts.h"
#include "util/util_state.h"

namespace orvex::mainwin {

void MemoryMonitor::refresh() {
  if (!status_)
    status_ = std::make_unique<CMemoryStatus>(source_);
  else
    status_->Refresh();
  texts_.load = std::to_string(status_->Load()) + "%";
  for (int kind = 0; kind < 3; ++kind) {
    const auto k = static_cast<size_t>(kind);
    texts_.total[k] = format_bytes(status_->Total(kind).value_or(0), true);
    texts_.available[k] = format_bytes(status_->Available(kind).value_or(0), true);
    const std::int64_t change = status_->Change(kind).value_or(0);
    const auto size = static_cast<std::uint64_t>(change < 0 ? -change : change);
    texts_.change[k] = (change < 0 ? "-" : "") + format_bytes(size, false);
  }
  texts_.size = probe_.size_text();
}

void MemoryMonitor::tick() {
  auto& suppressed = util::util_state().events_suppressed;
  if (suppressed) return;
  const kestrine::base::ScopedFlag suppressing(suppressed);
  kestrine::debuglog::ignore_failure("a failed probe step skips one tick", [&] { probe_.step(); });
  refresh();
}

}  // namespace orvex::mainwin

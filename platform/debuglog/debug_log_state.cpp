#include "debuglog/debug_log_state.h"

#include <chrono>

namespace kestrine::debuglog {

DebugLogState& debug_log_state() {
  static DebugLogState state;
  return state;
}

void reset_debug_log_state() { debug_log_state() = DebugLogState{}; }

int32_t system_clock_ms() {
  using namespace std::chrono;
  static const auto origin = steady_clock::now();
  const auto ms = duration_cast<milliseconds>(steady_clock::now() - origin).count();
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

}  // namespace kestrine::debuglog

// Program-wide state of the debug log: whether it is on, where it goes, its entry
// numbering and trace nesting, and the profiling timers that traced procedures report.
// Reached through debug_log_state(); reset_debug_log_state() starts afresh.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kestrine::debuglog {

// Timer values are fixed-point decimals: the value times 10 000 in a 64-bit integer.
inline constexpr int64_t timer_scale = 10000;
// A start value of -1 (ms) marks an idle timer.
inline constexpr int64_t timer_idle = -1 * timer_scale;
inline constexpr int timer_count = 17;

struct ProfilingTimer {
  int64_t total = 0;           // ms; seconds after convert_timers
  int64_t start = timer_idle;  // clock reading at the last start or stop
  int64_t stop = 0;            // clock reading at the last stop_timer
};

struct DebugLogState {
  int32_t debug_level = 0;  // 0 off, 1 on, 2 or more: every entry also shown
  std::string debug_log_path;
  int32_t debug_entry_count = 0;  // number of the last entry written
  int32_t trace_depth = 0;        // nesting of traced procedures
  std::array<ProfilingTimer, timer_count> timers{};
};

DebugLogState& debug_log_state();
void reset_debug_log_state();

// The system's millisecond counter (monotonic, from the start of the process).
int32_t system_clock_ms();

// A millisecond clock, a signed 32-bit count: the system's in the program, a test's own
// where it checks what a timing reads.
using MillisecondClock = std::function<int32_t()>;

}  // namespace kestrine::debuglog

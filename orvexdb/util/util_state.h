// Program-wide state of the utility layer: the debug log, the profiling timers, the
// settings store choice, the program's folders and its loaded libraries.
// Reached through util_state(); tests call reset_util_state() to start afresh.
#pragma once

#include "util/screen_metrics.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orvex::util {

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

struct UtilState {
  int32_t debug_level = 0;  // 0 off, 1 on, 2 or more: every entry also shown
  std::string debug_log_path;
  int32_t debug_entry_count = 0;  // number of the last entry written
  int32_t trace_depth = 0;        // nesting of traced procedures
  std::array<ProfilingTimer, timer_count> timers{};
  // Millisecond clock of the timers, a signed 32-bit count; tests put their own.
  std::function<int32_t()> clock_ms;

  // Settings store: the store chosen at start-up (passed as useVBA by every caller),
  // and the result and status of the last SaveSetting a caller kept for its log lines.
  int32_t settings_use_vba = 0;
  int32_t settings_save_result = 0;
  int32_t settings_save_status = 0;

  // Folders filled once at start-up (init_system_folders); program_folder and
  // temp_folder end in "/".
  std::string windows_folder;
  std::string system_folder;
  std::string temp_folder;
  std::string program_data_folder;
  std::string install_folder;
  std::string program_folder;
  // The numerical library loaded at start-up; null while it is not loaded.
  void* qelmath_module = nullptr;
  // Filled once at start-up (init_screen_metrics).
  ScreenMetrics screen_metrics;
};

UtilState& util_state();
void reset_util_state();

// The system's millisecond counter (monotonic, from the start of the process).
int32_t system_clock_ms();

}  // namespace orvex::util

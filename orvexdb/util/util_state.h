// Program-wide state of the utility layer: the numerical library loaded from the
// program's folders, and the screen metrics. The folders, the debug log with its timers
// and the settings store choice keep their own state in platform/ (system_folders(),
// debug_log_state(), settings_choice()). Reached through util_state(); reset_util_state() starts
// afresh.
#pragma once

#include "util/runtime/screen_metrics.h"

#include <cstdint>
#include <string>

namespace orvex::util {

struct UtilState {
  // The login name of the user, for the audit trail; read at start-up.
  std::string user_name;
  // The numerical library loaded at start-up; null while it is not loaded.
  void* qelmath_module = nullptr;
  // While set, event handlers that honour it, the main window's central redraw and the
  // memory monitor's tick return at once; code that changes controls whose handlers
  // must not run sets it around the change.
  bool events_suppressed = false;
  // Filled once at start-up (init_screen_metrics).
  ScreenMetrics screen_metrics;
  // The result of the last modal dialog: -1 cancelled, 0 accepted.
  int16_t dialog_cancelled = 0;
  // The page or mode the next modal dialog opens with; -1 when no dialog is pending.
  int32_t dialog_mode = -1;
  // While set, the main window's menu commands return at once.
  bool program_busy = false;
  // Set while the main window runs the start-up command line (a batch run): the work
  // then reports to the debug log instead of message boxes.
  bool startup_command_line_running = false;
};

UtilState& util_state();
void reset_util_state();

// Raises program_busy for the scope and puts back what it held before, however the
// scope ends, so a caller that raised it keeps it raised.
class ProgramBusyScope {
 public:
  ProgramBusyScope() : was_(util_state().program_busy) { util_state().program_busy = true; }
  ~ProgramBusyScope() { util_state().program_busy = was_; }
  ProgramBusyScope(const ProgramBusyScope&) = delete;
  ProgramBusyScope& operator=(const ProgramBusyScope&) = delete;

 private:
  bool was_;
};

}  // namespace orvex::util

// A traced procedure whose exit line is written only on its normal way out: the start
// line when made, the exit line by finish(); any other way out lowers the trace depth
// without a line, as the display procedures log their failures.
#pragma once

#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"

#include <string>
#include <string_view>

namespace orvex::display {

class QuietTrace {
 public:
  explicit QuietTrace(std::string_view procedure) : procedure_(procedure) {
    kestrine::debuglog::trace_start(procedure_);
  }
  ~QuietTrace() {
    if (!finished_) --kestrine::debuglog::debug_log_state().trace_depth;
  }
  void finish(std::string_view totals = {}) {
    if (finished_) return;
    finished_ = true;
    kestrine::debuglog::trace_exit(procedure_, totals);
  }
  QuietTrace(const QuietTrace&) = delete;
  QuietTrace& operator=(const QuietTrace&) = delete;

 private:
  std::string procedure_;
  bool finished_ = false;
};

}  // namespace orvex::display

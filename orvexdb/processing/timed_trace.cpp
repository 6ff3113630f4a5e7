#include "processing/timed_trace.h"

#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "debuglog/profiling_timers.h"
#include "util/numbers/locale_numbers.h"

#include <cmath>

namespace orvex::processing {

namespace dl = kestrine::debuglog;

TimedTrace::TimedTrace(std::string procedure, int32_t timer)
    : procedure_(std::move(procedure)), timer_(timer) {
  dl::trace_start(procedure_);
  dl::convert_timers(timer_);
  dl::start_timer(timer_);
}

void TimedTrace::finish() {
  if (finished_) return;
  finished_ = true;
  dl::stop_timer(timer_);
  dl::convert_timers(timer_);
  const double ms = util::round_half_even(dl::timer_total(timer_) * 1000.0);
  dl::trace_exit(procedure_, std::to_string(static_cast<long long>(ms)));
}

TimedTrace::~TimedTrace() {
  if (finished_) return;
  int32_t& depth = dl::debug_log_state().trace_depth;
  if (depth > 0) --depth;
}

}  // namespace orvex::processing

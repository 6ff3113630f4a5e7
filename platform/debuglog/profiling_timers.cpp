#include "debuglog/profiling_timers.h"

#include "debuglog/debug_log_state.h"

#include <stdexcept>

namespace kestrine::debuglog {

namespace {

ProfilingTimer& timer(int32_t index) {
  if (index < 0 || index >= timer_count) throw std::out_of_range("timer index out of range");
  return debug_log_state().timers[std::size_t(index)];
}

int64_t clock_reading(const MillisecondClock& clock) { return int64_t(clock()) * timer_scale; }

// Fixed-point division by 1000 kept to four decimals, halves to the even neighbour.
int64_t divide_by_1000(int64_t v) {
  int64_t q = v / 1000;
  int64_t r = v % 1000;
  if (r < 0) {
    r += 1000;
    --q;
  }
  if (r > 500 || (r == 500 && (q & 1) != 0)) ++q;
  return q;
}

void convert(ProfilingTimer& t) {
  t.total = divide_by_1000(t.total);
  t.start = timer_idle;
}

}  // namespace

void reset_timers() {
  for (auto& t : debug_log_state().timers) t = ProfilingTimer{};
}

void start_timer(int32_t index, const MillisecondClock& clock) {
  ProfilingTimer& t = timer(index);
  if (t.start == timer_idle) {
    t.total = 0;
    t.stop = 0;
  }
  t.start = clock_reading(clock);
}

void stop_timer(int32_t index, const MillisecondClock& clock) {
  ProfilingTimer& t = timer(index);
  t.stop = clock_reading(clock);
  // An idle timer has no start to measure from: it records the stop and adds nothing.
  if (t.start == timer_idle) return;
  t.total += t.stop - t.start;
  t.start = t.stop;
}

void convert_timers(int32_t index) {
  if (index >= 0 && index < timer_count) {
    convert(timer(index));
    return;
  }
  for (auto& t : debug_log_state().timers) convert(t);
}

double timer_total(int32_t index) { return double(timer(index).total) / double(timer_scale); }

}  // namespace kestrine::debuglog

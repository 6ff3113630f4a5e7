// Seventeen millisecond timers (index 0 to 16) that traced procedures use to measure
// their steps. A timer keeps running after stop_timer; convert_timers turns the totals
// into seconds and makes the timers idle.
#pragma once

#include "debuglog/debug_log_state.h"

#include <cstdint>

namespace kestrine::debuglog {

void reset_timers();
// The clock is read at the start or stop.
void start_timer(int32_t index, const MillisecondClock& clock = system_clock_ms);
void stop_timer(int32_t index, const MillisecondClock& clock = system_clock_ms);
// Index 0..16 converts that timer; any other index (callers pass -1) converts all.
void convert_timers(int32_t index);

// The total of a timer as a number (milliseconds, or seconds after convert_timers).
double timer_total(int32_t index);

}  // namespace kestrine::debuglog

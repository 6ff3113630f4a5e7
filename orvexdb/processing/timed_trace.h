// A traced procedure timed by one of the profiling timers: the start line and a fresh
// timer when made; finish() writes the exit line with the timer's total in whole
// milliseconds. Left without finish() (a failure), it lowers the trace depth and writes
// no exit line.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::processing {

class TimedTrace {
 public:
  TimedTrace(std::string procedure, int32_t timer);
  ~TimedTrace();
  TimedTrace(const TimedTrace&) = delete;
  TimedTrace& operator=(const TimedTrace&) = delete;
  void finish();

 private:
  std::string procedure_;
  int32_t timer_;
  bool finished_ = false;
};

}  // namespace orvex::processing

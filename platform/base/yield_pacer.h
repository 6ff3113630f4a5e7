// Tells a long loop when its next window pass is due, so that a walk over many rows pays
// for letting window messages run on a clock rather than on every row. The first ask is
// always due, so a window answers as soon as a run starts.
#pragma once

#include <chrono>

namespace kestrine::base {

class YieldPacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit YieldPacer(Clock::duration interval) : interval_(interval) {}

  bool due() {
    const Clock::time_point now = Clock::now();
    if (started_ && now - last_ < interval_) return false;
    started_ = true;
    last_ = now;
    return true;
  }

 private:
  Clock::duration interval_;
  Clock::time_point last_{};
  bool started_ = false;
};

}  // namespace kestrine::base

// A one-shot delay on a millisecond clock: starting it again before it is due moves the
// due time, so a burst of starts ends in one tick. The viewer's resize and repaint timers
// follow it; tests drive it with their own clock.
#pragma once

#include <cstdint>
#include <optional>

namespace qelgrid::viewer {

class OneShotDelay {
 public:
  explicit OneShotDelay(int64_t interval_ms) : interval_(interval_ms) {}
  void start(int64_t now_ms) { due_ = now_ms + interval_; }
  void stop() { due_.reset(); }
  bool active() const { return due_.has_value(); }
  // True once when the delay is due at now_ms; it is then stopped.
  bool tick(int64_t now_ms) {
    if (!due_ || now_ms < *due_) return false;
    due_.reset();
    return true;
  }

 private:
  int64_t interval_;
  std::optional<int64_t> due_;
};

}  // namespace qelgrid::viewer

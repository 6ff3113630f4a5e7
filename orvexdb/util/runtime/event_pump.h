// The program-wide hook through which long loops yield to pending window messages. It
// does nothing until the program installs its window system's event processing.
#pragma once

#include "base/yield_pacer.h"

#include <chrono>
#include <functional>

namespace orvex::util {

// Installs the hook and returns the one it replaces; an empty function removes it.
std::function<void()> install_event_pump(std::function<void()> pump);
// Lets pending window messages run.
void yield_to_events();
// Also puts the paced interval back to kDefaultYieldInterval.
void reset_event_pump();

// How often a paced loop lets window messages run: often enough that a press of Stop or a
// repaint is seen at once, seldom enough that a walk over 100,000 rows does not spend its
// time in the window system.
inline constexpr std::chrono::milliseconds kDefaultYieldInterval{50};
// Tests that press buttons from inside a yield set 0, so every paced call yields.
void set_paced_yield_interval(std::chrono::steady_clock::duration interval);
std::chrono::steady_clock::duration paced_yield_interval();

// A loop's own pacer: call it on every row; it yields only when the interval has passed.
class PacedYield {
 public:
  PacedYield() : pacer_(paced_yield_interval()) {}
  // A loop run inside another loop that yields already: its first pass is due only once
  // the interval has passed, so that a short inner loop adds no pass of its own.
  struct AfterInterval {};
  explicit PacedYield(AfterInterval) : PacedYield() { pacer_.due(); }
  void operator()() {
    if (pacer_.due()) yield_to_events();
  }

 private:
  kestrine::base::YieldPacer pacer_;
};

}  // namespace orvex::util

#include "util/runtime/event_pump.h"

#include "base/event_hook.h"

#include <utility>

namespace orvex::util {

namespace {
kestrine::base::EventHook& pump_hook() {
  static kestrine::base::EventHook hook;
  return hook;
}
std::chrono::steady_clock::duration& interval_setting() {
  static std::chrono::steady_clock::duration interval = kDefaultYieldInterval;
  return interval;
}
}  // namespace

std::function<void()> install_event_pump(std::function<void()> pump) {
  return pump_hook().install(std::move(pump));
}

void yield_to_events() { pump_hook().yield(); }

void reset_event_pump() {
  pump_hook().reset();
  interval_setting() = kDefaultYieldInterval;
}

void set_paced_yield_interval(std::chrono::steady_clock::duration interval) {
  interval_setting() = interval;
}

std::chrono::steady_clock::duration paced_yield_interval() { return interval_setting(); }

}  // namespace orvex::util

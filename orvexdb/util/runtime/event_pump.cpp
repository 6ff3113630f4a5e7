#include "util/runtime/event_pump.h"

#include <utility>

namespace orvex::util {

namespace {
std::function<void()>& pump_hook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

std::function<void()> install_event_pump(std::function<void()> pump) {
  return std::exchange(pump_hook(), std::move(pump));
}

void yield_to_events() {
  if (pump_hook()) pump_hook()();
}

void reset_event_pump() { pump_hook() = nullptr; }

}  // namespace orvex::util

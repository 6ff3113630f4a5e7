#include "util/runtime/event_pump.h"

#include "base/event_hook.h"

#include <utility>

namespace orvex::util {

namespace {
kestrine::base::EventHook& pump_hook() {
  static kestrine::base::EventHook hook;
  return hook;
}
}  // namespace

std::function<void()> install_event_pump(std::function<void()> pump) {
  return pump_hook().install(std::move(pump));
}

void yield_to_events() { pump_hook().yield(); }

void reset_event_pump() { pump_hook().reset(); }

}  // namespace orvex::util

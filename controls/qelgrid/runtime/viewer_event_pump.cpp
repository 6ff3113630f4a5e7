#include "qelgrid/runtime/viewer_event_pump.h"

#include "base/event_hook.h"

#include <utility>

namespace qelgrid::runtime {

namespace {
kestrine::base::EventHook& viewer_hook() {
  static kestrine::base::EventHook hook;
  return hook;
}
}  // namespace

std::function<void()> install_viewer_event_pump(std::function<void()> pump) {
  return viewer_hook().install(std::move(pump));
}

void yield_viewer_events() { viewer_hook().yield(); }

void reset_viewer_event_pump() { viewer_hook().reset(); }

}  // namespace qelgrid::runtime

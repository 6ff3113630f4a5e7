#include "qelgrid/runtime/viewer_event_pump.h"

#include <utility>

namespace qelgrid::runtime {

namespace {
std::function<void()>& pump() {
  static std::function<void()> installed;
  return installed;
}
}  // namespace

std::function<void()> install_viewer_event_pump(std::function<void()> p) {
  return std::exchange(pump(), std::move(p));
}

void yield_viewer_events() {
  if (pump()) pump()();
}

void reset_viewer_event_pump() { pump() = nullptr; }

}  // namespace qelgrid::runtime

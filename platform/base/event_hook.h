// A replaceable hook through which long loops let pending window messages run. The
// program and each control that needs one keep their own; the window system installs
// its event processing in it, and until then a yield does nothing.
#pragma once

#include <functional>
#include <utility>

namespace kestrine::base {

class EventHook {
 public:
  // Installs the processing and returns the one it replaces; an empty function removes it.
  std::function<void()> install(std::function<void()> pump) {
    return std::exchange(pump_, std::move(pump));
  }
  void yield() const {
    if (pump_) pump_();
  }
  void reset() { pump_ = nullptr; }

 private:
  std::function<void()> pump_;
};

}  // namespace kestrine::base

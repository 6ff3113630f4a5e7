// The program-wide hook through which long loops yield to pending window messages. It
// does nothing until the program installs its window system's event processing.
#pragma once

#include <functional>

namespace orvex::util {

// Installs the hook and returns the one it replaces; an empty function removes it.
std::function<void()> install_event_pump(std::function<void()> pump);
// Lets pending window messages run.
void yield_to_events();
void reset_event_pump();

}  // namespace orvex::util

// The grid viewer's hook through which its long loops let pending window messages run.
// It does nothing until the hosting window system installs its event processing; the
// viewer cannot reach the main program's own hook.
#pragma once

#include <functional>

namespace qelgrid::runtime {

// Installs the hook and returns the one it replaces; an empty function removes it.
std::function<void()> install_viewer_event_pump(std::function<void()> pump);
// Lets pending window messages run.
void yield_viewer_events();
void reset_viewer_event_pump();

}  // namespace qelgrid::runtime

// While the view's control_event_guard is set, the change, click and scroll handlers of
// the windows' controls return at once: code is setting a control's value itself.
#pragma once

#include "base/scoped_flag.h"
#include "view/view_state.h"

namespace orvex::view {

// Sets control_event_guard while a window fills its own controls and clears it on every
// way out, so that a failure while filling cannot leave the handlers switched off.
class ControlEventGuardScope : public kestrine::base::ScopedFlag {
 public:
  ControlEventGuardScope() : ScopedFlag(view_state().control_event_guard) {}
};

}  // namespace orvex::view

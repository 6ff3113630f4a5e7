// Marks the display as being updated by the program for the lifetime of a scope, and puts
// the previous mark back on the way out, so nested updates do not end the outer one.
#pragma once

#include "display/display_state.h"

namespace orvex::display {

class UpdatingScope {
 public:
  UpdatingScope() : previous_(display_state().display_updating) {
    display_state().display_updating = true;
  }
  ~UpdatingScope() { display_state().display_updating = previous_; }
  UpdatingScope(const UpdatingScope&) = delete;
  UpdatingScope& operator=(const UpdatingScope&) = delete;

 private:
  bool previous_;
};

}  // namespace orvex::display

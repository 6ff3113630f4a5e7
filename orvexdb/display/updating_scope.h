// Marks the display as being updated by the program for the lifetime of a scope, and puts
// the previous mark back on the way out, so nested updates do not end the outer one.
#pragma once

#include "display/display_state.h"

#include "base/scoped_flag.h"

namespace orvex::display {

class UpdatingScope : public kestrine::base::ScopedFlag {
 public:
  UpdatingScope() : ScopedFlag(display_state().display_updating) {}
};

}  // namespace orvex::display

// The one reset of everything the program keeps program-wide: each area's state
// object, the installed prompt, desktop and progress services, and the settings store.
// Tests start from it; each area resets its own (<area>/<area>_layer_reset.h), and a new
// area with state of its own adds one line to it.
#pragma once

namespace orvex {

void reset_program_state();

}  // namespace orvex

// Checked only by the include-layering test as if it were a utility-level header: it
// includes the display layer above it, which the utility layer does not declare, and
// uses nothing from it, so only the include check can see it.
#pragma once

#include "display/display_state.h"

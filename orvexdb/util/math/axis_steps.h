// Readable axis steps for graphs and pseudosection scales (platform base, which the
// controls share).
#pragma once

#include "base/axis_steps.h"

namespace orvex::util {

using kestrine::base::nice_tick_step;

}  // namespace orvex::util

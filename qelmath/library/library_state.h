// One call that puts every piece of state the library keeps between calls back to how
// a freshly loaded library has it. Tests call it so that no test sees what an earlier
// one left behind; an area that adds state adds one line to reset_library_state().
#pragma once

namespace qel {

void reset_library_state();

}  // namespace qel

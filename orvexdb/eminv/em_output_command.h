// The checks of the main window's "Output EMLayer inversion" command before it shows the
// EM inversion results output window.
#pragma once

namespace orvex::eminv {

// False, silently, while no node is on display; false with "There are no control
// parameters defined" while [Inversion Control] holds no row (or is not open). True
// when the output window may be shown.
bool emlayer_output_may_open();

}  // namespace orvex::eminv

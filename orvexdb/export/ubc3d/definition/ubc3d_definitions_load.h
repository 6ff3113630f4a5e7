// The UBC 3-D inversion definitions into the boxes, options and lists of the output
// window's UBC 3-D panel, after a definition file was read: the opposite of the unload.
#pragma once

#include "export/ubc3d/definition/ubc3d_definitions.h"
#include "export/ubc3d/ubc3d_panel_state.h"

#include <cstdint>

namespace orvex::output {

// The index is the item of the "read file" menu: 0 every part, 1 the resistivity
// inversion only, 2 the IP sensitivity run only, 3, 4 and 5 the IP inversion only.
// Every control is set through the panel's setters, so its change handling runs. A
// value outside its list takes the list's fallback, a number not above zero the box's
// default text. The definitions are left as they are, except an IP smallest length
// scale not above zero, which becomes 0.0001 as its box shows. Nothing is reported.
void load_ubc_dcip3d(int16_t index, UBC3DPanelState& panel, UBC3DInversionDefinitions& definitions);

// The same from the program-wide definitions of the output window.
void load_ubc_dcip3d(int16_t index, UBC3DPanelState& panel);

}  // namespace orvex::output

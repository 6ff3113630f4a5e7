// The UBC 3-D panel's boxes into the inversion definitions, with the defaults, just
// before an export of the UBC 3-D format and before a definition file is saved.
#pragma once

#include "export/ubc3d/definition/ubc3d_definitions.h"
#include "export/ubc3d/ubc3d_panel_state.h"

#include <cstdint>

namespace orvex::output {

// Reads the boxes of the resistivity inversion always; index 1 stops there, index 2
// goes on with the IP sensitivity run and stops, any other index also reads the IP
// inversion. A numeric field takes its default unless its box holds a number above
// zero. The fields of later program versions are read only when UBC_version (set by the
// caller) reaches them; the skipped ones, and the option, list and bounds-file fields,
// keep what they held. Nothing is reported.
void unload_ubc_dcip3d(int16_t index, const UBC3DPanelState& panel,
                       UBC3DInversionDefinitions& definitions);

// The same into the program-wide definitions of the output window.
void unload_ubc_dcip3d(int16_t index, const UBC3DPanelState& panel);

}  // namespace orvex::output

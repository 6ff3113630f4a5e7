// "Recalc Res" on the repeat panel: the geometric factor and apparent resistivity of the
// repeat shown, recomputed from its electrode positions, primary voltage and current and
// written into the working copy.
#pragma once

#include "display/display_refresh.h"

namespace orvex::mainwin {

// The Click of Command_recalc_res. Acts on current_repeat of the current cell; a
// reading without voltage or current, a CSEM reading, or one whose electrodes are not
// all placed is left as it is. A recalculated repeat is then shown everywhere: the cell
// averaged again, the grid rebuilt and the display redrawn through `redraw`.
void Command_recalc_res_Click(
    const display::DisplayRedraw& redraw = display::program_display_redraw());

}  // namespace orvex::mainwin

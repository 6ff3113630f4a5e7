// "Recalc Res" on the repeat panel: the geometric factor and apparent resistivity of the
// repeat shown, recomputed from its electrode positions, primary voltage and current and
// written into the working copy.
#pragma once

namespace orvex::mainwin {

// The Click of Command_recalc_res. Acts on current_repeat of the current cell; a
// reading without voltage or current, a CSEM reading, or one whose electrodes are not
// all placed is left as it is.
void Command_recalc_res_Click();

}  // namespace orvex::mainwin

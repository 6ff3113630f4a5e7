// The reading editor's decay commands on the current cell: the Command_recalc_Mx buttons
// (flip, recalculate, remove EM coupling, clear edits, scale, delete a repeat), "Fit
// Base", the nulling of early or late windows of the picked decay, and the chargeability
// of a decay edited in memory. Each command works on the working-copy rows through the
// decay engine and keeps the display readings in step; the rows, the audit row and the
// node's Revised date of one command are written in one transaction, and a failure puts
// the rows and the display readings back as they were.
#pragma once

#include "display/decay/decay_edit_saving.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::display {

// Button indexes of Command_recalc_Mx; the index is the engine's action.
namespace recalc_button {
inline constexpr int16_t Flip = 0, RecalcMx = 1, RemoveEm = 3, ClearEdits = 4, Scale = 5,
                         ClearAllEdits = 6, DeleteRepeat = 7, FlipAll = 8, FitBase = 22;
}

// The caption of button k ("" for an index without a button; 8 has none but flips as 0).
std::string recalc_button_caption(int16_t k);

struct DecayCommandServices {
  // Shows "Flip/Scale decays" modally: it leaves the factor in decay_scale and clears
  // dialog_cancelled, or leaves dialog_cancelled set. Installed by the window; "Scale
  // decays" without it reports the dialog as not installed and changes nothing.
  std::function<void()> show_flip_scale_dialog;
};
DecayCommandServices& decay_command_services();

// Click of Command_recalc_Mx(k): the current repeat, or every repeat for "Scale decays",
// "Clear all edits" and 8 (flip every repeat). When no valid chargeability window can be
// had for a repeat, the message is shown once and nothing changes.
void Command_recalc_Mx_Click(int16_t k);

// Click of Command_fit_EM ("Fit Base"): fits and removes the base level of every repeat.
void Command_fit_EM_Click();

// Click of Command_null_decay_data: 0 "Null <=" nulls windows 1 to the picked one,
// 1 ">=" the picked one to the last, of the picked decay or of every repeat (each up to
// its own window count), then saves the nulled decays at once through save.
void Command_null_decay_data_Click(int16_t k, const DecayEditSave& save = save_decay_edits);

// Mx over the element's chargeability window and the width-weighted total
// chargeability of the in-memory decay of display reading indRpt, stored in the element
// and returned: -9999 for an Mx that cannot be formed, -999 for such a total.
void recalc_edit_decay_mx(const int32_t& indRpt, float& Mx, float& MTot);

}  // namespace orvex::display

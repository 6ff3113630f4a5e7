// Moving the current cell with a panel's navigation keys and buttons (the panel's
// SelectNextRepeat event), or, for data laid out one line to a node, moving to the
// neighbouring line of the survey tree.
#pragma once

#include "display/decay/decay_edit_saving.h"
#include "display/display_refresh.h"

#include <cstdint>

namespace orvex::mainwin {

// The move of `direction` (0 Home, 1 Up, 2 Page Up, 3 Left, 4 Right, 5 End, 6 Down,
// 7 Page Down) raised by panel `panel`. Unsaved decay edits of the current cell are
// offered for saving first (Save, Discard, or Cancel, which keeps them and stays).
void SelectNextRepeat(int32_t panel, int16_t direction,
                      const display::DecayEditSave& save = display::save_decay_edits,
                      const display::DisplayRedraw& redraw = display::program_display_redraw());

// Settles unsaved decay edits of the current cell before the display leaves it (a move,
// another node from the tree or the site map): Save, Discard or Cancel. False when the
// user chose to stay, or a save left edits unsaved.
bool settle_unsaved_decay_edits(const display::DecayEditSave& save);

// The question asked before unsaved decay edits would be lost.
inline constexpr const char* kUnsavedDecayEditsQuestion =
    "The decays of the current point have unsaved edits.\n\n"
    "Yes saves them, No discards them, Cancel stays on this point.";

}  // namespace orvex::mainwin

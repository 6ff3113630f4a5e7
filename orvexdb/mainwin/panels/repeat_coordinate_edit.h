// "Edit coords" on the repeat panel: the user corrects the stations of the four
// electrodes of the repeat shown in "Edit Electrode Coordinates"; the local coordinates
// along the line and the reading's geometry follow, in the display reading and in its
// row of the working copy, which is then marked edited so that the next write-back
// stores the edit.
#pragma once

#include <functional>

namespace orvex::mainwin {

// Shows "Edit Electrode Coordinates" modally over the import dipoles; installed by the
// window layer, recorded by doubles in tests. Without one the edit counts as cancelled.
std::function<void()>& coord_edit_dialog();

// The Click of Command_edit_coords: edits current_repeat of the current cell and shows
// that repeat's details again afterwards, also after a cancel.
void Command_edit_coords_Click();

}  // namespace orvex::mainwin

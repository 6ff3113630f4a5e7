// The repeat panel's "Recalc Res" and "Edit coords" buttons, and the "Edit Electrode
// Coordinates" dialog that the coordinate edit shows over the main window.
#pragma once

namespace orvex::mainwin_qt {

class DatabaseForm;

// Puts Command_recalc_res and Command_edit_coords in the repeat buttons frame and
// installs the dialog of the coordinate edit.
void install_repeat_edit_buttons(DatabaseForm& form);

}  // namespace orvex::mainwin_qt

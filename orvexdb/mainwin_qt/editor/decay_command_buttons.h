// The reading editor's decay buttons on the main window: the Command_recalc_Mx array in
// the repeat buttons frame, each click running the command of its index.
#pragma once

namespace orvex::mainwin_qt {

class DatabaseForm;

// Puts the decay buttons at the top of the repeat buttons frame.
void install_decay_command_buttons(DatabaseForm& form);

}  // namespace orvex::mainwin_qt

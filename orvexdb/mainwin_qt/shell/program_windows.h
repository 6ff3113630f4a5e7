// The program's windowed services, installed once the main window exists: the message
// and file dialogs, the colour chooser, the screen, the progress display on the main
// window, the event pump of long loops and the main window's dialogs.
#pragma once

namespace orvex::mainwin_qt {

class DatabaseForm;

void install_program_windows(DatabaseForm& form);

}  // namespace orvex::mainwin_qt

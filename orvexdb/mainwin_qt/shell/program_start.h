// The program's start: the main window's load runs the whole start-up, the command line
// last, with the shell as the window the command line works on; the window is shown once
// the event loop runs.
#pragma once

#include <string>

namespace orvex::mainwin_qt {

class DatabaseForm;
class MainWindowShell;

// Runs the start-up for the program file at `executable_path` with the command line's
// text. False when the command line's work ended the program (its exit status is in the
// start-up state); the caller then shows no window.
bool load_main_window(MainWindowShell& shell, const std::string& executable_path,
                      const std::string& command_line);

// Shows the window from inside the event loop once it runs. The show lays out and draws
// the panels of the node the start-up displayed, and their drawing lets events run; from
// inside the loop, objects deleted later during the show (style and layout animations)
// stay until the show has returned instead of being deleted under it.
void show_main_window(DatabaseForm& form);

}  // namespace orvex::mainwin_qt

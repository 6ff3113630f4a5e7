// Ending the open survey database in the main window: the Close command (back to the
// start panel), the shorter close other commands use, and Save Database As (a compacted
// copy under a new name, which then becomes the open database).
#pragma once

#include "mainwin/shell/shell_window.h"

namespace orvex::mainwin {

// Close Database: the close audit row, the edited copy written back, the window back to
// its start state. With nothing open only the window is reset.
void close_database(ShellWindow& window);

// Closes the database and hides its menus; the graphs and panels stay as they are.
void close_Orvexdb_database(ShellWindow& window);

// Save Database As. A target that is the open file or its backup, or that another program
// has open, is refused.
void save_database_as(ShellWindow& window);

}  // namespace orvex::mainwin

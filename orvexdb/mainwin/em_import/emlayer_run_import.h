// The main window's import of an EMLayer run folder: the member the command line's
// "EMLAYER" keyword calls, and the interactive command that lets the user choose the
// control file. The new database is made and shown through the window's own open.
#pragma once

#include "mainwin/shell/shell_window.h"

#include <cstdint>
#include <string>

namespace orvex::mainwin {

// The run folder's import (eminv/run_folder/run_folder_import.h) on this window; true
// when every station was walked.
bool import_emlayer_inversion(ShellWindow& window, int32_t imode, const std::string& ctlName,
                              std::string& chline, std::string& chDescr, std::string& dbFile,
                              int32_t& ierr);

// Asks for the control file and imports its run folder into a database beside it,
// noted in the audit table when the import succeeded.
void import_emlayer_control_file(ShellWindow& window);

}  // namespace orvex::mainwin

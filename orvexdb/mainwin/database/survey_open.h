// Making a survey database the open one of the main window: the file's part (backup and
// compaction, or a new file), then the open sequence (the previous database closed, the
// tables made and upgraded, the recordsets opened, a working copy left behind dealt
// with, the survey tree loaded), the caption, the last folder and the recent list, and
// last the first node with data on display. Dropped ".mdb" files are opened in turn.
#pragma once

#include "mainwin/shell/node_show_services.h"
#include "mainwin/shell/shell_window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::mainwin {

// The open sequence: status 0 when the database is open and its tree loaded.
void open_database_file(ShellWindow& window, int16_t mode, std::string& path, int32_t& status,
                        const StartupSettings& settings = program_startup_settings());

// Opens (mode 1) or creates (0, 2) the database and shows it; ierr 0 on success, the
// display's status when a node is shown. An empty path asks the user. `show` finds and
// shows the first node with readings and holds the settings the folder and the recent
// list are saved to.
void open_database(ShellWindow& window, int16_t index, std::string& file_name, int32_t& ierr,
                   const NodeShowServices& show = program_node_show_services());

// Files dropped on the start panel: each ".mdb" (any case) is opened in turn, stopping
// at the first that fails.
void open_dropped_files(ShellWindow& window, const std::vector<std::string>& files);

}  // namespace orvex::mainwin

// The six databases opened last: loaded from the settings (section MRU of
// "Vantorel\TarrowView", values "1" to "6") at start-up, extended by every open and
// shown at the foot of the File menu as "1: path".
#pragma once

#include "mainwin/shell/shell_window.h"
#include "mainwin/startup/startup_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvex::mainwin {

// "n: path" for each entry, entry 1 first.
std::vector<std::string> recent_database_captions();

// Loads the list: absent or empty values, paths where no file exists and repeats of a
// file already listed are skipped. Shows the menu items.
void load_recent_databases(ShellWindow& window,
                           const StartupSettings& settings = program_startup_settings());

// Puts the path just opened at the top (a file already listed moves up, a new one pushes the
// last out of a full list), shows the items and saves every entry.
void enter_recent_database(ShellWindow& window, std::string_view path,
                           const StartupSettings& settings = program_startup_settings());

}  // namespace orvex::mainwin

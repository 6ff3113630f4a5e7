// Ending a run: the database is closed (an edited node written back), the window
// cleared, the Geosoft session ended, then the projection, the window layout, the panel
// choices and the preferences saved to the per-user settings for the next start; File,
// Exit or the main executable then shuts the whole program down.
#pragma once

#include "commands/program_preferences_io.h"
#include "mainwin/shell/shell_window.h"
#include "mainwin/startup/startup_state.h"

#include <cstdint>

namespace orvex::mainwin {

// code: 0 File, Exit; 1 the window's unload. Every step stands alone: a failing one is
// skipped and the next runs.
void exit_Orvexdb(
    ShellWindow& window, int32_t& code,
    const commands::SavePreferences& save_preferences = commands::program_save_preferences(),
    const StartupSettings& settings = program_startup_settings());

// File, Exit.
void menu_exit(ShellWindow& window);

}  // namespace orvex::mainwin

// The main window's load: the whole start-up of the program, step by step, each step
// skipped when it fails; the window's unload; and the Debug menu item.
#pragma once

#include "mainwin/shell/shell_window.h"
#include "mainwin/startup/startup_state.h"

#include <string>
#include <string_view>

namespace orvex::mainwin {

// The executable's own file name without its extension is exactly "Orvexdb" (letter
// case counts). Only then is the command line read, the stored user name taken, the
// last database's folder made current and the whole program ended at exit.
bool is_main_executable(std::string_view executable_path);

struct StartupOptions {
  std::string executable_path;
  // The arguments as one line, joined by blanks.
  std::string command_line;
};

// Runs the start-up. Returns false when the command line's work ended the program (the
// exit has then run).
bool Form_Load(ShellWindow& window, StartupOptions options,
               const StartupSettings& settings = program_startup_settings());

// The window's unload: the exit with code 1.
void Form_Unload(ShellWindow& window, const StartupSettings& settings = program_startup_settings());

// The initial work state of the shell's own and of every area that installed one.
void set_initial_work_state();

// Switches the debug log on (a new log) or off, and ticks the menu item to match.
void menu_debug(ShellWindow& window);

// Whether the running program is its main executable (set by Form_Load).
bool running_as_main_executable();

}  // namespace orvex::mainwin

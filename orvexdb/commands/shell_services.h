// What the main window's dialog commands share with the rest of the main window: the
// window's dialogs that they open (installed by the window; tests install their own), and
// the values that live between the commands and their dialogs.
#pragma once

#include "commands/batch_em_services.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orvex::commands {

struct ShellServices {
  // Show a modal dialog; installed by the window layer and opened through
  // open_window_dialog(), so one found empty is reported, never skipped in silence.
  std::function<void()> show_program_defaults;
  // The table viewer on view_table_name.
  std::function<void()> show_table_viewer;
  // The "Edit Data" dialog over the edit field table.
  std::function<void()> show_edit_data;
};

struct ShellState {
  ShellServices services;
  // PlotpointConvention as the program-defaults dialog found it (after its correction).
  int32_t previous_plotpoint_convention = 0;
  // The table or check query the table viewer shows.
  std::string view_table_name;
};

ShellState& shell_state();
void reset_shell_state();
inline ShellServices& shell_services() { return shell_state().services; }

// Opens the window's dialog `show`. One not installed is told to the user ("<what> is not
// installed") and false returned, the caller going on as after a cancel so nothing changes.
bool open_window_dialog(const std::function<void()>& show, std::string_view what);

}  // namespace orvex::commands

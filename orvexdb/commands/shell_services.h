// What the main window's dialog commands share with the rest of the main window: the
// window's services that they call (installed by the window and the later display and
// editor areas; recorded by doubles in tests), and the values that live between the
// commands and their dialogs.
#pragma once

#include "commands/batch_em_services.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::mainwin {

struct ShellServices {
  // Show a modal dialog; installed by the window layer. Without one a dialog counts as
  // cancelled (dialog_cancelled stays as the opener set it).
  std::function<void()> show_program_defaults;
  // The table viewer on view_table_name.
  std::function<void()> show_table_viewer;
  // The "Edit Data" dialog over the edit field table.
  std::function<void()> show_edit_data;

  // Writes every preference to the settings and to the open database (by default the
  // preference writer; tests record it).
  std::function<void()> save_current_program_settings;
  // Applies the axis preferences to the main window's decay graph.
  std::function<void()> set_decay_plot_limits;
  // The plot-limit update of pseudosection panel `panel` (from 0).
  std::function<void(int32_t panel)> set_panel_plot_limits;
  // Whether the main window's "Display value" box is ticked. (Its other boxes are set
  // through the main window's services.)
  std::function<bool()> display_value_ticked;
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

}  // namespace orvex::mainwin

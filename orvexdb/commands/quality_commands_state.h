// Program-wide state of the quality-control commands of the main window (the threshold
// rules, the flag commands, the SQL threshold window and the window-set menu): whether
// the threshold undo item is enabled, and the window's calls the commands make
// (installed by the window; tests install their own).
#pragma once

#include <functional>

namespace orvex::commands {

class SurveyTreeView;

struct QualityCommandServices {
  // Enables or disables the menu item "Undo last threshold operation". Empty is a normal
  // state: a window without that item (or no window) has nothing to enable, and
  // threshold_undo_enabled keeps the state for it.
  std::function<void(bool enabled)> enable_threshold_undo;
  // Shows Form_SQL_threshold modally; opened through open_window_dialog(), so one not
  // installed is reported.
  std::function<void()> show_sql_threshold;
  // Shows the window-set editor TimeChannels modally, opened the same way.
  std::function<void()> show_time_channels;
};

struct QualityCommandsState {
  QualityCommandServices services;
  // The undo item's state, kept with the "Pre-threshold" set it undoes to.
  bool threshold_undo_enabled = false;
  // The window's survey tree, whose highlight the flag commands set (installed by the
  // window).
  SurveyTreeView* tree = nullptr;
};

QualityCommandsState& quality_commands_state();
void reset_quality_commands_state();

// Sets the undo item's state and passes it to the window.
void enable_threshold_undo(bool enabled);

}  // namespace orvex::commands

// Program-wide state of the quality-control commands of the main window (the threshold
// rules, the flag commands, the SQL threshold window and the window-set menu): whether
// the threshold undo item is enabled, and the window services the commands call
// (installed by the window; recorded by doubles in tests).
#pragma once

#include <functional>

namespace orvex::mainwin {

class SurveyTreeView;

struct QualityCommandServices {
  // Enables or disables the menu item "Undo last threshold operation".
  std::function<void(bool enabled)> enable_threshold_undo;
  // Shows Form_SQL_threshold modally.
  std::function<void()> show_sql_threshold;
  // Shows the window-set editor TimeChannels modally.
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

}  // namespace orvex::mainwin

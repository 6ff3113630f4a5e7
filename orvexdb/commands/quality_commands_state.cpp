#include "commands/quality_commands_state.h"

namespace orvex::commands {

QualityCommandsState& quality_commands_state() {
  static QualityCommandsState state;
  return state;
}

void reset_quality_commands_state() { quality_commands_state() = QualityCommandsState{}; }

void enable_threshold_undo(bool enabled) {
  QualityCommandsState& s = quality_commands_state();
  s.threshold_undo_enabled = enabled;
  if (s.services.enable_threshold_undo) s.services.enable_threshold_undo(enabled);
}

}  // namespace orvex::commands

#include "commands/shell_services.h"

#include "commands/program_preferences_io.h"

namespace orvex::mainwin {

namespace {

ShellState initial_state() {
  ShellState state;
  state.services.save_current_program_settings = [] { save_current_program_settings(); };
  return state;
}

}  // namespace

ShellState& shell_state() {
  static ShellState state = initial_state();
  return state;
}

void reset_shell_state() { shell_state() = initial_state(); }

}  // namespace orvex::mainwin

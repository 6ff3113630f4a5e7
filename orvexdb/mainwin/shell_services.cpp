#include "mainwin/shell_services.h"

namespace orvex::mainwin {

ShellState& shell_state() {
  static ShellState state;
  return state;
}

void reset_shell_state() { shell_state() = ShellState{}; }

}  // namespace orvex::mainwin

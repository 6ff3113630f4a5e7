#include "commands/shell_services.h"

#include "base/installed_slot.h"
#include "prompt/prompt.h"

#include <stdexcept>

namespace orvex::commands {

ShellState& shell_state() {
  static ShellState state;
  return state;
}

void reset_shell_state() { shell_state() = ShellState{}; }

bool open_window_dialog(const std::function<void()>& show, std::string_view what) {
  try {
    kestrine::base::installed(show, what);
  } catch (const std::logic_error& error) {
    kestrine::prompt::message_box(error.what());
    return false;
  }
  show();
  return true;
}

}  // namespace orvex::commands

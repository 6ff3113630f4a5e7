#include "mainwin_qt/shell/program_start.h"

#include "mainwin/startup/command_line.h"
#include "mainwin/startup/startup_sequence.h"
#include "mainwin/startup/startup_state.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"

#include <QTimer>

namespace orvex::mainwin_qt {

bool load_main_window(MainWindowShell& shell, const std::string& executable_path,
                      const std::string& command_line) {
  mainwin::startup_services().run_command_line = [&shell](std::string& line, bool& end) {
    mainwin::startup_state().exit_status = mainwin::run_command_line(shell, line, end);
  };
  mainwin::StartupOptions options;
  options.executable_path = executable_path;
  options.command_line = command_line;
  return mainwin::Form_Load(shell, options);
}

void show_main_window(DatabaseForm& form) {
  QTimer::singleShot(0, &form, [&form] { form.show(); });
}

}  // namespace orvex::mainwin_qt

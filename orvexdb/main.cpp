// Orvexdb: the main window loads first and its load runs the whole start-up; the
// program then waits for the user unless the command line's work ended it.
#include "mainwin/startup/command_line.h"
#include "mainwin/startup/startup_sequence.h"
#include "mainwin/startup/startup_state.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"
#include "mainwin_qt/shell/program_start.h"
#include "mainwin_qt/shell/program_windows.h"
#include "program/program_hooks.h"

#include "base/number_format.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[]) {
  // The usage needs no window, and no display: it is printed before Qt starts.
  if (argc == 2 && orvex::mainwin::is_main_executable(argv[0]) &&
      orvex::mainwin::parse_command_line(argv[1]).usage_requested) {
    std::fputs(orvex::mainwin::command_line_usage(), stdout);
    return 0;
  }
  QApplication app(argc, argv);
  // Qt adopted the user's locale for the C library: numbers in files, logs and SQL keep
  // '.' as their decimal point.
  kestrine::base::use_c_numeric_locale();
  orvex::install_program_hooks();
  orvex::mainwin_qt::DatabaseForm form;
  orvex::mainwin_qt::MainWindowShell shell(form);
  orvex::mainwin_qt::install_program_windows(form);

  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  if (!orvex::mainwin_qt::load_main_window(shell,
                                           QCoreApplication::applicationFilePath().toStdString(),
                                           arguments.join(QLatin1Char(' ')).toStdString()))
    return orvex::mainwin::startup_state().exit_status;
  orvex::mainwin_qt::show_main_window(form);
  const int code = app.exec();
  return shell.terminationRequested() ? 0 : code;
}

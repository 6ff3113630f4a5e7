#include "mainwin_qt/shell/program_windows.h"

#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/database/table_viewer_form.h"
#include "mainwin_qt/editor/decay_command_buttons.h"
#include "mainwin_qt/dialogs/edit_data_form.h"
#include "mainwin_qt/dialogs/flip_scale_form.h"
#include "mainwin_qt/display/line_stats_form.h"
#include "mainwin_qt/dialogs/node_selection_form.h"
#include "mainwin_qt/dialogs/program_defaults_form.h"
#include "mainwin_qt/import/geosoft_definitions_form.h"

#include "util/runtime/event_pump.h"

#include "desktop_qt/qt_desktop.h"
#include "progress_qt/qt_progress.h"
#include "prompt_qt/qt_prompt.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <memory>

namespace orvex::mainwin_qt {

void install_program_windows(DatabaseForm& form) {
  kestrine::prompt::install_prompt(std::make_shared<kestrine::prompt::QtPrompt>());
  kestrine::desktop::install_file_dialogs(std::make_shared<kestrine::desktop::QtFileDialogs>());
  kestrine::desktop::install_colour_chooser(std::make_shared<kestrine::desktop::QtColourChooser>());
  kestrine::desktop::install_screen(std::make_shared<kestrine::desktop::QtScreen>());
  kestrine::progress::install_progress(std::make_shared<kestrine::progress::QtProgress>(
      nullptr, qobject_cast<QProgressBar*>(form.control(mainwin::Ctl::ProgressBar))));
  util::install_event_pump([] { QCoreApplication::processEvents(); });
  install_program_defaults_dialog(&form);
  install_node_selection_dialog(&form);
  install_edit_data_dialog(&form);
  install_table_viewer(&form);
  install_flip_scale_dialog(&form);
  install_decay_command_buttons(form);
  install_line_stats_window(&form);
  install_geosoft_definitions_dialog(&form);
}

}  // namespace orvex::mainwin_qt

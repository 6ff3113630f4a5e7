#include "export/twod/res2d/res2d_window_members.h"

#include "export/window/output_window.h"

#include "paths/kept_folder.h"
#include "paths/path_names.h"
#include "util/runtime/file_dialogs.h"
#include "util/util_state.h"

#include <string>

namespace orvex::output {

void choose_res2d_parameter_file(OutputWindow& window) {
  // The dialog may move the current folder; later relative paths rely on it.
  const kestrine::paths::KeptFolder folder;
  std::string path;
  int32_t status = 1;
  util::show_open_file_dialog(path, "Inversion Parameter Files (*.ivp)|*.ivp|All files (*.*)|*.*",
                              "Specify res2dinv inversion parameter file", 0, status);
  if (status != 0 || path.empty()) return;
  const util::ProgramBusyScope busy;
  window.edited_options().res2d_parameter_file = path;
  window.controls.command.res2d_parameter_file = kestrine::paths::file_name_of_path(path);
}

}  // namespace orvex::output

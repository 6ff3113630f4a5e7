#include "mainwin/topography/select_grid_dialog.h"

#include "db/readings/current_reading_dataset.h"
#include "display/display_refresh.h"
#include "mainwin/import_menu/import_menu_services.h"
#include "util/util_state.h"

#include "base/installed_slot.h"
#include "desktop/file_dialogs.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <exception>

namespace orvex::mainwin {

void SelectGridDialog::select_grid() {
  std::string path = selected_path_;
  int32_t status = 0;
  kestrine::desktop::show_open_file_dialog(path, kSelectGridFilter, kSelectGridTitle, 0, status);
  if (status != 0) return;
  choose(path);
}

void SelectGridDialog::choose(const std::string& path) {
  try {
    const std::optional<TopoGridDescription> grid = describe_grid_file(path);
    if (grid) take_grid(path, *grid);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred loading the grid file: ", e);
  }
}

void SelectGridDialog::take_grid(const std::string& path, const TopoGridDescription& grid) {
  selected_path_ = path;
  description_ = grid;
  topo_image_text_ = kestrine::paths::file_name_of_path(path);
  if (preview) preview(path);
}

void SelectGridDialog::import_grid() {
  if (selected_path_.empty()) return;
  if (!description_.valid()) {
    kestrine::prompt::message_box("The grid file is not valid");
    return;
  }
  try {
    store_topo_grid(selected_path_, description_, map_coordinates);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while loading the grid: ", e);
    return;
  }
  // A grid was stored: the main window recomputes when the dialog closes.
  util::util_state().dialog_cancelled = 0;
  kestrine::prompt::message_box("The grid file has been imported");
}

void menu_import_topo_grid(const ImportMenuServices& services) {
  util::UtilState& u = util::util_state();
  if (u.program_busy) return;
  db::close_current_reading_dataset();
  u.dialog_cancelled = -1;
  kestrine::base::installed(import_menu_window().show_select_grid, "The elevation grid dialog")();
  if (u.dialog_cancelled == -1) return;
  // The recomputation reports its own failures.
  services.update_plot_points();
  mark_positions_changed();
  services.show_node(display::find_node_with_data());
}

}  // namespace orvex::mainwin

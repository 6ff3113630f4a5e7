#include "mainwin/import_menu/data_menu_commands.h"

#include "db/db_helpers.h"
#include "db/readings/current_reading_dataset.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "display/display_refresh.h"
#include "display/node/node_display_state.h"
#include "geometry/geometry_state.h"
#include "import/driver/file_type_detection.h"
#include "import/driver/import_driver.h"
#include "import/driver/reader_table.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/locations/location_import_services.h"
#include "mainwin/import_menu/import_menu_services.h"
#include "processing/processing_state.h"
#include "util/util_state.h"

#include "base/installed_slot.h"
#include "base/text.h"
#include "debuglog/ignore_failure.h"
#include "desktop/file_dialogs.h"
#include "errors/error_report.h"
#include "progress/progress.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace orvex::mainwin {

namespace {

// Whether a stored reading has one of the survey types.
bool has_reading_of(std::initializer_list<db::SurveyType> types) {
  std::string where;
  std::vector<kestrine::dao::Value> values;
  for (db::SurveyType t : types) {
    where += where.empty() ? "SurveyType = ?" : " OR SurveyType = ?";
    values.emplace_back(db::code(t));
  }
  auto rs = db::open_kept(db::survey_database().database,
                          "SELECT ReadingID FROM [Readings Data Table] WHERE " + where, values);
  return !rs.IsEOF();
}

// The IP import after the file was chosen; errors end it silently, as the called parts
// report their own failures.
void run_ip_import(std::string& path, const std::function<void()>& show_import_window,
                   const ImportMenuServices& services) {
  import::ImportOptions& options = import::import_options();
  db::close_current_reading_dataset();
  int32_t& file_type = import::import_state().import_file_type;
  file_type = -1;
  import::import_start_hook();
  import::check_input_file_format(file_type, path);
  options.import_nothing_stored = -1;
  show_import_window();
  delete_orphan_readings();
  if (options.import_nothing_stored != 0) return;
  if (geometry::geometry_state().elevation.point_count > 0) {
    mark_positions_changed();
    if (has_reading_of({db::SurveyType::Rip, db::SurveyType::Csem})) {
      kestrine::progress::BusyScope busy;
      services.recalculate_whole_tree(0);
      services.recalculate_whole_tree(1);
    }
  }
  int32_t status = 0;
  services.reset_database_display(status);
  services.refresh_database_display(true);
  highlight_shown_node();
}

}  // namespace

void delete_orphan_readings() {
  db::execute_kept(db::survey_database().database,
                   "DELETE * FROM [Readings Data Table] WHERE [Readings Data Table].Owner NOT IN "
                   "(SELECT ID FROM [Survey Structure]);");
}

void menu_import_data(const ImportMenuServices& services) {
  if (util::util_state().program_busy) return;
  // Looked up before the import, whose failures end it silently.
  const auto& show_import_window =
      kestrine::base::installed(import_menu_window().show_import_window, "The import window");
  import::ImportOptions& options = import::import_options();
  options.import_file_names.assign(1, std::string());
  options.import_file_count = 1;
  std::string path;
  int32_t status = 1;
  kestrine::desktop::show_open_file_dialog(path, import::import_file_filter(),
                                           "Specify the IP data file to import", 0, status);
  if (status != 0) return;
  options.import_file_names[0] = path;
  if (kestrine::base::trim_white(path).empty()) return;
  // A short file is the import window's to read or refuse, as when it is chosen there; an
  // empty one is refused here with the window's own words, not passed over in silence.
  if (import::refused_as_empty(path)) return;
  kestrine::debuglog::ignore_failure(
      "the IP import ends silently; its parts report their own failures",
      [&] { run_ip_import(path, show_import_window, services); });
}

void menu_import_locations(const ImportMenuServices& services) {
  if (util::util_state().program_busy) return;
  // The dialog's opener ends the working copy first.
  if (import::show_location_import_dialog() <= 0) return;
  try {
    services.update_plot_points();
    mark_positions_changed();
    if (has_reading_of({db::SurveyType::Rip})) {
      db::close_table_recordset(db::survey_database().readings);
      {
        kestrine::progress::BusyScope busy;
        services.recalculate_whole_tree(0);
      }
      db::reopen_readings_recordset();
    }
  } catch (const std::exception& e) {
    // The readings must be searchable again whatever failed.
    db::reopen_readings_recordset();
    kestrine::errors::show_error("An error occurred while updating the imported locations: ", e);
  }
  services.show_node(display::find_node_with_data());
}

void menu_output_ip() {
  db::store_current_reading_dataset();
  try {
    delete_orphan_readings();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while removing readings without a node: ", e);
    return;
  }
  kestrine::base::installed(import_menu_window().show_output_window, "The output window")();
}

}  // namespace orvex::mainwin

#include "program/program_state.h"

#include "commands/edit_field_table.h"
#include "commands/main_window_services.h"
#include "commands/node_commands_state.h"
#include "commands/quality_commands_state.h"
#include "commands/shell_services.h"
#include "dao/layer_state.h"
#include "db/readings/current_reading_dataset.h"
#include "db/schema/default_window_sets_hook.h"
#include "db/readings/electrode_location_index.h"
#include "db/readings/reading_records_state.h"
#include "db/survey_database.h"
#include "db/survey_file_registration.h"
#include "dbmaint/locations/location_state.h"
#include "dbmaint/row_copy/reading_copy_state.h"
#include "dbmaint/locations/station_list.h"
#include "dbmaint/topography/topo_grid_list.h"
#include "dbmaint/upgrade/upgrade_state.h"
#include "debuglog/debug_log_state.h"
#include "desktop/desktop.h"
#include "display/statistics/crossplot_state.h"
#include "display/decay/decay_commands.h"
#include "display/decay/decay_edit_state.h"
#include "display/decay/decay_fit_statistics.h"
#include "display/display_state.h"
#include "display/image/image_display_state.h"
#include "display/node/node_display_state.h"
#include "display/editor/reading_editor_commands.h"
#include "display/repeats/repeat_editor_state.h"
#include "eminv/em_inversion_state.h"
#include "export/error_definitions.h"
#include "geometry/geometry_state.h"
#include "gx/gx_api.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window_services.h"
#include "import/window/import_window_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_coordinate_choices.h"
#include "import/store/reading_store_state.h"
#include "mainwin/panels/display_interaction_state.h"
#include "mainwin/panels/repeat_coordinate_edit.h"
#include "mainwin/shell/shell_switches.h"
#include "mainwin/startup/startup_environment.h"
#include "mainwin/startup/startup_state.h"
#include "mainwin/panels/survey_tree_events.h"
#include "processing/processing_state.h"
#include "progress/progress.h"
#include "prompt/prompt.h"
#include "settings/registry.h"
#include "settings/settings_choice.h"
#include "util/runtime/event_pump.h"
#include "util/runtime/program_preferences.h"
#include "util/runtime/support_libraries.h"
#include "util/util_state.h"
#include "view/view_state.h"

namespace orvex {

void reset_program_state() {
  // The survey database first: closing it may still use the layers below. The working
  // copy's recordset reads that database, so it goes before it.
  db::reset_current_reading_dataset();
  db::reset_survey_database();
  db::reset_reading_records();
  db::reset_survey_file_registration();
  db::reset_location_indexes();
  kestrine::dao::reset_layer_state();
  // The numerical library is released with the state that holds it, so that its table
  // of routines is not left bound to a module nobody holds.
  util::free_qelmath();
  util::reset_util_state();
  geometry::reset_geometry_state();
  import::reset_import_state();
  import::reset_dump_reader_state();
  import::reset_import_options();
  import::reset_import_window_state();
  import::reset_import_window_services();
  import::reset_elrec_coordinate_choices();
  import::reset_reading_store_state();
  dbmaint::reset_topo_grid_list();
  dbmaint::reset_location_state();
  dbmaint::reset_station_list();
  dbmaint::reset_reading_copy_state();
  dbmaint::reset_upgrade_state();
  eminv::reset_em_inversion_state();
  util::reset_program_preferences();
  util::reset_event_pump();
  db::reset_default_window_sets_loader();
  processing::reset_processing_state();
  view::reset_view_state();
  display::reset_display_state();
  mainwin::reset_node_commands_state();
  mainwin::reset_quality_commands_state();
  display::reset_node_display_state();
  display::reset_crossplot_state();
  display::reset_image_display_state();
  display::reset_repeat_editor_state();
  display::reset_decay_edit_state();
  display::decay_command_services() = {};
  display::reading_editor_commands() = {};
  display::decay_fit_table().resize(0);
  mainwin::reset_shell_switches();
  mainwin::reset_main_window_services();
  mainwin::reset_startup_environment();
  mainwin::reset_startup_state();
  mainwin::reset_shell_state();
  mainwin::reset_survey_tree_services();
  mainwin::reset_display_interaction_state();
  mainwin::reset_edit_field_table();
  mainwin::coord_edit_dialog() = {};
  output::reset_error_definitions();
  kestrine::debuglog::reset_debug_log_state();
  kestrine::settings::reset_settings_choice();
  kestrine::settings::reset_registry();
  kestrine::gx::reset_gx_state();
  kestrine::gx::install_gx(nullptr);
  kestrine::prompt::install_prompt(nullptr);
  kestrine::desktop::install_file_dialogs(nullptr);
  kestrine::desktop::install_colour_chooser(nullptr);
  kestrine::desktop::install_screen(nullptr);
  kestrine::progress::install_progress(nullptr);
}

}  // namespace orvex

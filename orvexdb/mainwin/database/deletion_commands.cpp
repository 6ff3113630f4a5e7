#include "mainwin/database/deletion_commands.h"

#include "commands/node_command_support.h"
#include "db/db_helpers.h"
#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/topography/topo_grid_list.h"
#include "import/import_options.h"
#include "mainwin/import_menu/import_menu_services.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <string>

namespace orvex::mainwin {

const std::array<const char*, 4> kDeletionItems = {"Delete Imported Locations",
                                                   "Delete Bad (0,0) Imported Locations",
                                                   "Delete Topo Grids", "Delete Inversion Data"};

namespace {

using kestrine::prompt::Answer;
using kestrine::prompt::Buttons;
using kestrine::prompt::message_box;

struct Deletion {
  const char* confirmation;
  const char* audit_table;
  const char* audit_action;
  const char* closing;
};

constexpr std::array<Deletion, 4> kDeletions = {{
    {"Confirm deletion of the location data", "Stations Table", "Location Data deleted",
     "The location data has been deleted"},
    {"Confirm deletion of the bad (0,0) location data", "Stations Table",
     "Bad Location Data deleted", "The location data has been deleted"},
    {"Confirm deletion of the topo grids", "Topography Table", "Topography Grids deleted",
     "The topo grids have been deleted"},
    {"Confirm deletion of the inversion data", "Readings Data Table", "Inversion Data deleted",
     "The inverted data has been deleted"},
}};

constexpr const char* kStationsQuery = "SELECT * FROM [Stations Table] ORDER BY SurveyLine,Station";
constexpr const char* kTopographyQuery = "SELECT * FROM [Topography Grids]";
constexpr std::array<const char*, 3> kLocationTables = {
    "UBC3D Locations Table", "UBC2D Locations Table", "RESINV3D Locations Table"};

void delete_stations(db::SurveyDatabase& survey, int32_t Index, const Deletion& d,
                     const ImportMenuServices& services) {
  db::close_table_recordset(survey.stations);
  db::execute_kept(survey.database,
                   Index == 0 ? "DELETE * FROM [Stations Table]"
                              : "DELETE * FROM [Stations Table] WHERE MapX=0 and MapY=0;");
  db::open_table_recordset(survey, survey.stations, kStationsQuery);
  db::append_audit_record(d.audit_table, commands::audit_user(), d.audit_action);
  services.update_plot_points();
}

void delete_topography(db::SurveyDatabase& survey, const Deletion& d) {
  db::close_table_recordset(survey.topography_grids);
  db::execute_kept(survey.database, "DELETE * FROM [Topography Grids]");
  db::append_audit_record(d.audit_table, commands::audit_user(), d.audit_action);
  db::open_table_recordset(survey, survey.topography_grids, kTopographyQuery);
  dbmaint::TopoGridList& list = dbmaint::topo_grid_list();
  list.stored_count = 0;
  list.loaded_count = 0;
  list.grids.clear();
}

void delete_inversion_data(db::SurveyDatabase& survey, const Deletion& d) {
  db::execute_kept(survey.database,
                   "UPDATE [Readings Data Table] SET ApparentResistivityModel = -99999, "
                   "MxModel = -99999");
  if (message_box("Delete the location lookup data?", {}, Buttons::YesNo) == Answer::Yes) {
    kestrine::dao::Recordset& shared = import::import_options().inversion_location_recordset;
    if (shared.IsOpen()) shared.Close();
    for (const char* table : kLocationTables)
      if (db::has_table(survey.database, table))
        db::execute_kept(survey.database, "DROP TABLE " + db::bracketed_name(table));
    survey.database.GetTableDefs().Refresh();
  }
  db::append_audit_record(d.audit_table, commands::audit_user(), d.audit_action);
}

// After a failure the emptied tables' shared recordsets are open again all the same.
void reopen_after_failure(db::SurveyDatabase& survey) {
  auto reopen = [&survey](db::TableRecordset& table, const char* sql) {
    if (table.open) return;
    kestrine::debuglog::ignore_failure("a recordset that cannot open again is opened on next use",
                                       [&] { db::open_table_recordset(survey, table, sql); });
  };
  reopen(survey.stations, kStationsQuery);
  reopen(survey.topography_grids, kTopographyQuery);
  db::reopen_readings_recordset();
}

}  // namespace

bool topo_grid_deletion_offered() {
  return db::survey_database().topography_grids.open && dbmaint::topo_grid_list().stored_count > 0;
}

void menu_database_delete(int32_t Index, const ImportMenuServices& services) {
  if (Index < 0 || Index >= static_cast<int32_t>(kDeletions.size())) return;
  if (util::util_state().program_busy) return;
  db::SurveyDatabase& survey = db::survey_database();
  const Deletion& d = kDeletions[static_cast<size_t>(Index)];
  if (Index == 2 && !topo_grid_deletion_offered()) return;
  if (message_box(d.confirmation, {}, Buttons::YesNo) != Answer::Yes) return;
  if (Index != 2) db::close_current_reading_dataset();
  try {
    kestrine::progress::BusyScope busy;
    if (Index == 0 || Index == 1)
      delete_stations(survey, Index, d, services);
    else if (Index == 2)
      delete_topography(survey, d);
    else
      delete_inversion_data(survey, d);
  } catch (const std::exception& e) {
    reopen_after_failure(survey);
    kestrine::errors::show_error("An error occurred while performing the deletion: ", e);
    return;
  }
  if (Index != 2) {
    // The node shown before is shown again from the changed rows, with the tree reloaded
    // and its counts renewed.
    const int32_t node = view::view_state().current_node;
    db::reopen_readings_recordset();
    commands::reload_survey_tree(node);
  }
  message_box(d.closing);
}

}  // namespace orvex::mainwin

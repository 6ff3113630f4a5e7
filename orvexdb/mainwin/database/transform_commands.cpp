#include "mainwin/database/transform_commands.h"

#include "commands/edit_field_table.h"
#include "commands/node_command_support.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/locations/station_shift.h"
#include "dbmaint/locations/station_table.h"
#include "dbmaint/locations/transform_table.h"
#include "display/node/node_display_state.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/point_transform.h"
#include "geometry/transforms/survey_transform_fit.h"
#include "import/window/import_window_services.h"
#include "mainwin/database/remote_local_coords.h"
#include "mainwin/import_menu/import_menu_services.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_data.h"
#include "util/util_state.h"

#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace orvex::mainwin {

const std::array<const char*, 6> kTransformItems = {
    "Calculate Local to Map transform",
    "Define Local to Map transform",
    "Apply Shift to local coordinates",
    "Use Local to Map transform to define station lookup",
    "Use Local to Map transform to define local coords of remotes",
    "Update Plotpoints"};

namespace {

using kestrine::dao::Value;
using kestrine::prompt::message_box;

constexpr const char* kReadingsTable = "Readings Data Table";
constexpr const char* kTransformTable = "Transform Table";
constexpr const char* kAllLines = "All Lines";

void audit(const char* table, const char* action) {
  db::append_audit_record(table, commands::audit_user(), action);
}

// Plot points, the display's readings, the site map and the window, under the
// hourglass; then the message (none for an empty one).
void closing_sequence(const char* message, const ImportMenuServices& services) {
  {
    kestrine::progress::BusyScope busy;
    services.update_plot_points();
    services.load_display_data();
    processing::processing_state().site_map.data.is_valid = 0;
    const display::NodeDisplayState& d = display::node_display_state();
    if (d.tree != nullptr)
      processing::initialise_site_map_data(*d.tree,
                                           std::max(0, d.controls.Combo_coordinates.index()), 0,
                                           geometry::geometry_state().dialog_transform);
    services.refresh_database_display(true);
  }
  if (*message != '\0') message_box(message);
}

void calculate_survey_transform(const ImportMenuServices& services) {
  geometry::reset_point_transform(geometry::geometry_state().survey_transform);
  // Too few stations store nothing; the command still finishes as it always has.
  geometry::calculate_transform();
  audit(kTransformTable, "Transform Calculated");
  closing_sequence("Calculation complete", services);
}

void define_survey_transform(const ImportMenuServices& services) {
  geometry::GeometryState& g = geometry::geometry_state();
  g.dialog_transform = g.survey_transform;
  g.transform_dialog_cancelled = -1;
  import::installed(import::import_window_services().show_point_transform,
                    "The point-transform dialog")();
  if (g.transform_dialog_cancelled != 0) return;
  g.survey_transform = g.dialog_transform;
  // A failed save was shown; the transform in use is then not the stored one.
  if (dbmaint::save_transform_table(1, db::survey_database().transforms.rs, "Current",
                                    g.survey_transform) != 0)
    return;
  audit(kTransformTable, "Transform Defined");
  closing_sequence("Transform Defined", services);
}

// "*All Lines" and every distinct line label of the readings, sorted.
std::string line_choice_list() {
  auto rs = db::open_kept(db::survey_database().database,
                          "SELECT TxLine AS L FROM [Readings Data Table] UNION SELECT Tx2Line FROM "
                          "[Readings Data Table] UNION SELECT RxLine FROM [Readings Data Table] "
                          "UNION SELECT Rx2Line FROM [Readings Data Table] ORDER BY L");
  std::string list = std::string("*") + kAllLines;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const Value v = rs.Fields(0).value();
    if (!v.is_null()) list += "&" + v.as_text();
  }
  return list;
}

void shift_field(size_t i, const char* label, const char* help) {
  commands::EditFieldTable& t = commands::edit_field_table();
  t.edit_field_type[i] = 0;
  t.edit_field_label[i] = label;
  t.edit_field_info[i] = help;
  t.edit_field_text[i] = "0";
  t.edit_field_value[i] = 0;
  t.edit_field_min[i] = t.edit_field_max[i] = -99999;
  t.edit_field_allow_blank[i] = 0;
}

void list_field(size_t i, const char* label, const char* help, std::string items) {
  commands::EditFieldTable& t = commands::edit_field_table();
  t.edit_field_type[i] = 2;
  t.edit_field_label[i] = label;
  t.edit_field_info[i] = help;
  t.edit_field_text[i] = std::move(items);
  t.edit_field_value[i] = 0;
  t.edit_field_min[i] = t.edit_field_max[i] = -99999;
  t.edit_field_allow_blank[i] = 0;
}

void shift_local_coordinates(const ImportMenuServices& services) {
  commands::EditFieldTable& t = commands::edit_field_table();
  t.edit_dialog_title = "Offsets to apply to local coordinates";
  t.edit_field_count = 4;
  list_field(0, "Line Number to be Modified", "Specify which Survey Line to apply the offset",
             line_choice_list());
  shift_field(1, "Local X shift", "Specify the offset to add to the Local X coordinate");
  shift_field(2, "Local Y shift", "Specify the offset to add to the Local Y coordinate");
  list_field(3, "Apply to ", "Specify which coordinates are to be modified",
             "*Tx and Rx&Tx Only&Rx Only");
  util::UtilState& u = util::util_state();
  u.dialog_mode = 0;
  u.dialog_cancelled = 0;
  commands::show_edit_data_dialog();
  const double dx = t.edit_field_value[1], dy = t.edit_field_value[2];
  if (u.dialog_cancelled == -1 || (dx == 0 && dy == 0)) return;
  if (!commands::end_working_copy()) return;
  const int32_t mode = static_cast<int32_t>(std::lround(t.edit_field_value[3]));
  const bool all_lines = std::lround(t.edit_field_value[0]) == 0;
  const std::string line = t.edit_field_text[0];
  db::SurveyDatabase& survey = db::survey_database();
  try {
    if (all_lines) {
      auto readings = db::open_kept(survey.database, "SELECT * FROM [Readings Data Table]");
      dbmaint::shift_reading_stations(readings, dx, dy, mode);
      // The origin follows only when every electrode moved: otherwise the electrodes left
      // in place would move on the map at the next plot-point update.
      if (mode == dbmaint::shift_tx_and_rx) {
        geometry::PointTransform& transform = geometry::geometry_state().survey_transform;
        transform.origin_x += dx;
        transform.origin_y += dy;
        // A failed save is shown by the save itself; the shift is stored already.
        dbmaint::save_transform_table(1, survey.transforms.rs, "Current", transform);
      }
    } else {
      auto readings = db::open_kept(survey.database,
                                    "SELECT * FROM [Readings Data Table] WHERE TxLine = ? OR "
                                    "Tx2Line = ? OR RxLine = ? OR Rx2Line = ?",
                                    {Value(line), Value(line), Value(line), Value(line)});
      dbmaint::shift_reading_stations(readings, dx, dy, mode);
    }
  } catch (const std::exception& e) {
    db::reopen_readings_recordset();
    kestrine::errors::show_error("An error occurred while shifting the local coordinates: ", e);
    return;
  }
  db::reopen_readings_recordset();
  audit(kReadingsTable, "Local coords shifted");
  closing_sequence("Local coordinate shift has been applied", services);
}

void define_station_lookup(const ImportMenuServices& services) {
  audit(kReadingsTable, "Local to map used to define station lookup");
  try {
    dbmaint::add_stations_from_readings();
    dbmaint::apply_transform_to_stations();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while defining the station lookup: ", e);
    return;
  }
  closing_sequence("Local to Map transform has been used to define station lookup", services);
}

void define_remote_coordinates(const ImportMenuServices& services) {
  audit(kReadingsTable, "Local to map used to define remotes");
  if (!commands::end_working_copy()) return;
  try {
    define_remote_local_coordinates();
  } catch (const std::exception& e) {
    db::reopen_readings_recordset();
    kestrine::errors::show_error("An error occurred while updating the remote electrodes: ", e);
    return;
  }
  db::reopen_readings_recordset();
  closing_sequence("Plotpoints have been updated", services);
}

}  // namespace

void menu_define_transform(int16_t Index, const ImportMenuServices& services) {
  if (Index < 0 || Index >= static_cast<int16_t>(kTransformItems.size())) return;
  if (util::util_state().program_busy) return;
  switch (Index) {
    case 0:
      return calculate_survey_transform(services);
    case 1:
      return define_survey_transform(services);
    case 2:
      return shift_local_coordinates(services);
    case 3:
      return define_station_lookup(services);
    case 4:
      return define_remote_coordinates(services);
    default:
      audit(kReadingsTable, "Plotpoints Updated");
      return closing_sequence("", services);
  }
}

}  // namespace orvex::mainwin

#include "mainwin/database/remote_local_coords.h"

#include "commands/node_command_support.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "geometry/transforms/survey_transform_fit.h"
#include "import/import_options.h"
#include "import/import_values.h"

#include "base/text.h"
#include "dao/recordset/row_edit.h"
#include "dao/transaction.h"

#include <cmath>
#include <optional>
#include <string>

namespace orvex::mainwin {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

constexpr double kUnsetLimit = -1e30;

struct RemoteColumns {
  const char* map_x;
  const char* map_y;
  const char* station;
  const char* x;
  const char* y;
  const char* label_source;
  const char* label_target;
  const char* line_number;
};

constexpr RemoteColumns kC2 = {"MapC2X", "MapC2Y", "C2",      "C2X",
                               "C2Y",    "TxLine", "Tx2Line", "Tx2LineNumber"};
constexpr RemoteColumns kP2 = {"MapP2X", "MapP2Y", "P2",      "P2X",
                               "P2Y",    "RxLine", "Rx2Line", "Rx2LineNumber"};

std::optional<double> set_number(Recordset& rs, const char* column) {
  const Value v = rs.Fields(column).value();
  if (v.is_null()) return std::nullopt;
  const double x = v.as_double();
  if (!(x > kUnsetLimit)) return std::nullopt;
  return x;
}

std::string trimmed_text(Recordset& rs, const char* column) {
  const Value v = rs.Fields(column).value();
  return v.is_null() ? std::string() : std::string(kestrine::base::trim_blanks(v.as_text()));
}

// The first station row of the line (in line and station order) whose station lies
// less than 1 from `along`; its bookmark, or nothing.
std::optional<int32_t> find_station(const std::string& line, std::optional<double> along) {
  if (!along || line.empty()) return std::nullopt;
  auto rs = db::open_kept(db::survey_database().database,
                          "SELECT ID, Station FROM [Stations Table] WHERE SurveyLine = ? ORDER BY "
                          "SurveyLine, Station",
                          {Value(line)});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const Value station = rs.Fields("Station").value();
    if (!station.is_null() && std::abs(station.as_double() - *along) < 1)
      return rs.Fields("ID").value().as_long();
  }
  return std::nullopt;
}

void move_station(int32_t id, double x, double y, bool proximity_test) {
  kestrine::dao::Database& db = db::survey_database().database;
  if (proximity_test) {
    auto rs =
        db::open_kept(db, "SELECT LocalX, LocalY FROM [Stations Table] WHERE ID = ?", {Value(id)});
    const Value lx = rs.Fields("LocalX").value(), ly = rs.Fields("LocalY").value();
    if (!lx.is_null() && !ly.is_null() && std::hypot(lx.as_double() - x, ly.as_double() - y) <= 0.1)
      return;
  }
  db::execute_kept(db, "UPDATE [Stations Table] SET LocalX = ?, LocalY = ? WHERE ID = ?",
                   {Value(x), Value(y), Value(id)});
}

}  // namespace

void remote_update_step(Recordset& readings, RemoteElectrode electrode, const char* axis_column,
                        bool proximity_test) {
  const RemoteColumns& c = electrode == RemoteElectrode::C2 ? kC2 : kP2;
  const std::optional<double> map_x = set_number(readings, c.map_x);
  const std::optional<double> map_y = set_number(readings, c.map_y);
  if (!map_x || !map_y) return;
  double x = *map_x, y = *map_y;
  geometry::transform_map_to_local(x, y);

  const std::string axis = trimmed_text(readings, axis_column);
  const bool north_south = !axis.empty() && (axis.back() == 'N' || axis.back() == 'S');
  const double along = north_south ? x : y;
  double line_number = north_south ? y : x;

  // The station stands on the electrode's own line, near where the reading had it.
  const std::string source = trimmed_text(readings, c.label_source);
  const std::optional<int32_t> station =
      find_station(source, set_number(readings, north_south ? c.x : c.y));

  readings.Fields(c.station) = Value(along);
  import::import_options().import_line_direction = north_south ? 1 : 2;
  std::string label = source;
  import::format_line_label(label, line_number);
  readings.Fields(c.label_target) = Value(label);
  readings.Fields(c.line_number) = Value(line_number);
  (north_south ? y : x) = line_number;

  if (station) move_station(*station, x, y, proximity_test);
  readings.Fields(c.x) = Value(x);
  readings.Fields(c.y) = Value(y);
}

bool define_remote_local_coordinates() {
  kestrine::dao::Database& db = db::survey_database().database;
  auto readings = db::open_kept(db,
                                "SELECT * FROM [Readings Data Table] WHERE SurveyType = 2 OR "
                                "SurveyType = 5 OR SurveyType = 8");
  if (readings.IsEOF()) return false;
  import::ImportOptions& options = import::import_options();
  // Whole line numbers, nothing else changed: format_line_label applies these.
  options.import_coord_rounding = {1, 0};
  options.import_coord_scale = {1, 1};
  options.import_coord_offset = {0, 0};
  kestrine::dao::Transaction transaction(db);
  for (; !readings.IsEOF(); readings.MoveNext()) {
    kestrine::dao::RowEdit row(readings, kestrine::dao::EditMode::Edit);
    switch (readings.Fields("SurveyType").value().as_long()) {
      case 2:
        // The second C2 step works on what the first one wrote.
        remote_update_step(readings, RemoteElectrode::C2, "TxLine", true);
        remote_update_step(readings, RemoteElectrode::C2, "TxLine", false);
        remote_update_step(readings, RemoteElectrode::P2, "RxLine", false);
        break;
      case 5:
        remote_update_step(readings, RemoteElectrode::C2, "TxLine", true);
        remote_update_step(readings, RemoteElectrode::P2, "TxLine", true);
        break;
      default:
        remote_update_step(readings, RemoteElectrode::P2, "TxLine", true);
        break;
    }
    row.update();
  }
  transaction.commit();
  return true;
}

}  // namespace orvex::mainwin

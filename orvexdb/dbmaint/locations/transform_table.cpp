#include "dbmaint/locations/transform_table.h"

#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/survey_database.h"
#include "dbmaint/row_helpers.h"
#include "dbmaint/locations/station_criteria.h"
#include "geometry/geometry_state.h"

#include "dao/layer_state.h"
#include "errors/error_report.h"

#include <cmath>
#include <exception>
#include <string>

namespace orvex::dbmaint {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

}  // namespace

int32_t save_transform_table(int32_t mode, Recordset& view, std::string_view name,
                             const geometry::PointTransform& t) {
  try {
    const bool empty = view.IsBOF() && view.IsEOF();
    if (!empty) view.MoveFirst();
    kestrine::dao::RowEdit row(
        view, empty ? kestrine::dao::EditMode::Add : kestrine::dao::EditMode::Edit);
    if (empty) view.Fields("ID") = Value(0);
    view.Fields("TransformName") = Value(name);
    view.Fields("MapRotation") = Value(t.rotation);
    view.Fields("LocalXorigin") = Value(t.origin_x);
    view.Fields("MapXorigin") = Value(t.new_origin_x);
    view.Fields("MapXscale") = Value(t.x_scale);
    view.Fields("LocalYorigin") = Value(t.origin_y);
    view.Fields("MapYorigin") = Value(t.new_origin_y);
    view.Fields("MapYscale") = Value(t.y_scale);
    if (mode == 1) {
      view.Fields("MapZscale") = Value(t.elevation_scale);
      view.Fields("MapZshift") = Value(t.elevation_shift);
    }
    row.update();
    return 0;
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while saving the transform: ", e);
    return -1;
  }
}

void local_to_map(double& x, double& y) {
  geometry::PointTransform t = geometry::geometry_state().survey_transform;
  geometry::initialise_point_transform(t);
  double z = db::kNullCoord;
  geometry::apply_point_transform(t, geometry::transform_forward, x, y, z);
}

namespace {

// The walk of apply_transform_to_stations.
void map_every_station(kestrine::dao::Database& db, Recordset& stations, Recordset& lookup) {
  int32_t next_id = db::get_next_id(db, "Location Lookup Table", "ID");
  if (stations.IsBOF() && stations.IsEOF()) return;
  for (stations.MoveFirst(); !stations.IsEOF(); stations.MoveNext()) {
    const Value line = stations.Fields("SurveyLine").value();
    if (line.is_null()) continue;
    const Value local_x = stations.Fields("LocalX").value();
    const Value local_y = stations.Fields("LocalY").value();
    // A station known only by its map position keeps it.
    if (!is_set_position(local_x) || !is_set_position(local_y)) continue;
    double x = local_x.as_double();
    double y = local_y.as_double();
    local_to_map(x, y);
    kestrine::dao::RowEdit station_row(stations, kestrine::dao::EditMode::Edit);
    stations.Fields("MapX") = Value(x);
    stations.Fields("MapY") = Value(y);
    station_row.update();

    const std::string label = line.as_text();
    const double station = stations.Fields("Station").value().as_double();
    const bool known = find_line_station(lookup, label, station);
    kestrine::dao::RowEdit lookup_row(
        lookup, known ? kestrine::dao::EditMode::Edit : kestrine::dao::EditMode::Add);
    if (!known) {
      lookup.Fields("ID") = Value(next_id++);
      lookup.Fields("SurveyLine") = Value(label);
      lookup.Fields("Station") = Value(station);
      lookup.Fields("LocalX") = local_x;
      lookup.Fields("LocalY") = local_y;
      lookup.Fields("Elevation") = stations.Fields("Elevation").value();
    }
    lookup.Fields("MapX") = Value(x);
    lookup.Fields("MapY") = Value(y);
    lookup_row.update();
  }
}

}  // namespace

void apply_transform_to_stations() {
  db::SurveyDatabase& survey = db::survey_database();
  Recordset& stations = survey.stations.rs;
  Recordset& lookup = survey.locations.rs;
  in_transaction(survey.database, [&] { map_every_station(survey.database, stations, lookup); });
}

namespace {

// The station nearest (x, y) among those within 1 of it in the named columns; its map
// position and elevation, or the station -1 when none lies within 1.
StationMapLocation nearest_station(double x, double y, const std::string& x_column,
                                   const std::string& y_column) {
  Recordset& stations = db::survey_database().stations.rs;
  const std::string criteria = "Abs(" + x_column + " - " + criteria_position(x) + ") + Abs(" +
                               y_column + " - " + criteria_position(y) + ") < 1 ";
  kestrine::dao::layer_state().current_sql = criteria;
  StationMapLocation result;
  double nearest = 0;
  kestrine::dao::Bookmark best;
  for (stations.FindFirst(criteria); !stations.NoMatch(); stations.FindNext(criteria)) {
    const double dx = stations.Fields(x_column).value().as_double() - x;
    const double dy = stations.Fields(y_column).value().as_double() - y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (result.station >= 0 && !(distance < nearest)) continue;
    nearest = distance;
    result.station = stations.Fields("ID").value().as_long();
    best = stations.GetBookmark();
  }
  if (result.station < 0) return result;
  stations.SetBookmark(best);
  result.x = stations.Fields("MapX").value().as_double();
  result.y = stations.Fields("MapY").value().as_double();
  result.elevation = stations.Fields("Elevation").value().as_double();
  return result;
}

}  // namespace

StationMapLocation get_station_map_location(double x, double y) {
  StationMapLocation result = nearest_station(x, y, "LocalX", "LocalY");
  if (result.station < 0) {
    result.x = x;
    result.y = y;
    local_to_map(result.x, result.y);
    result.elevation = db::kNullCoord;
  }
  return result;
}

StationMapLocation get_station_at_map_position(double x, double y) {
  StationMapLocation result = nearest_station(x, y, "MapX", "MapY");
  if (result.station < 0) {
    result.x = x;
    result.y = y;
    result.elevation = db::kNullCoord;
  }
  return result;
}

}  // namespace orvex::dbmaint

#include "geometry/survey_stations.h"

#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/survey_database.h"
#include "geometry/line_station_rule.h"
#include "util/numbers/number_text.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace orvex::geometry {

namespace {

using kestrine::dao::Value;

bool is_set(double v) { return v > -1e30; }  // NULL_COORD and below are unset

}  // namespace

void station_local_position(std::string_view line, double station, double& local_x,
                            double& local_y) {
  const char last =
      line.empty() ? 'N' : static_cast<char>(std::toupper(static_cast<unsigned char>(line.back())));
  // An empty label has no line number: -99999 would pass for a coordinate.
  const double number = line.empty() ? db::kNullCoord : util::parse_coordinate_value(line);
  if (last == 'N' || last == 'S') {
    local_x = station;
    local_y = number;
  } else {
    local_x = number;
    local_y = station;
  }
}

namespace {

// The rows of the line searched for in the recordset at each add, the ID read from the table.
class SearchedStationRows final : public StationRows {
 public:
  bool find(kestrine::dao::Recordset& rs, std::string_view line, double station) override {
    // The label is a bound value: quotes in it are part of the label.
    return find_station_of_line(rs, line, station, StationSearch::Storing);
  }
  int32_t next_id() override {
    return db::get_next_id(db::survey_database().database, "Stations Table", "ID");
  }
  void rewritten(double) override {}
  void added(kestrine::dao::Recordset&, std::string_view, double) override {}
};

}  // namespace

void write_station_row(kestrine::dao::Recordset& rs, bool adding, int32_t id, std::string_view line,
                       double station, double local_x, double local_y, double map_x, double map_y,
                       double elevation) {
  kestrine::dao::RowEdit row(rs,
                             adding ? kestrine::dao::EditMode::Add : kestrine::dao::EditMode::Edit);
  if (adding) rs.Fields("ID") = Value(id);
  rs.Fields("SurveyLine") = Value(line);
  rs.Fields("Station") = Value(station);
  rs.Fields("LocalX") = Value(local_x);
  rs.Fields("LocalY") = Value(local_y);
  rs.Fields("MapX") = Value(map_x);
  rs.Fields("MapY") = Value(map_y);
  if (adding || is_set(elevation)) rs.Fields("Elevation") = Value(elevation);
  row.update();
}

void add_new_local_map_station(std::string_view line, double station, double local_x,
                               double local_y, double map_x, double map_y, double elevation) {
  SearchedStationRows rows;
  add_new_local_map_station(rows, line, station, local_x, local_y, map_x, map_y, elevation);
}

void add_new_local_map_station(StationRows& rows, std::string_view line, double station,
                               double local_x, double local_y, double map_x, double map_y,
                               double elevation) {
  if (!is_set(map_x) || !is_set(map_y)) return;
  if (std::abs(local_x - map_x) <= 1 && std::abs(local_y - map_y) <= 1 && !is_set(elevation))
    return;
  kestrine::dao::Recordset& stations = db::survey_database().stations.rs;
  const bool adding = !rows.find(stations, line, station);
  if (!adding) {
    const Value stored = stations.Fields("Elevation").value();
    if (!is_set(elevation) || stored.is_null() || !(std::abs(elevation - stored.as_double()) > 0.1))
      return;
  }
  const int32_t id = adding ? rows.next_id() : 0;
  write_station_row(stations, adding, id, line, station, local_x, local_y, map_x, map_y, elevation);
  if (adding)
    rows.added(stations, line, station);
  else
    rows.rewritten(station);
}

void ensure_station_line_index(kestrine::dao::Database& db) {
  db::ensure_index(db, "Stations Table", "Stations Line Index", "SurveyLine, Station");
}

void add_new_location(std::string_view line, double station, double map_x, double map_y,
                      double elevation) {
  double local_x = 0;
  double local_y = 0;
  station_local_position(line, station, local_x, local_y);
  add_new_local_map_station(line, station, local_x, local_y, map_x, map_y, elevation);
}

}  // namespace orvex::geometry

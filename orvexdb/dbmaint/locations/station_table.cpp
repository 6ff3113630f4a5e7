#include "dbmaint/locations/station_table.h"

#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/survey_database.h"
#include "dbmaint/row_helpers.h"
#include "dbmaint/locations/station_criteria.h"
#include "geometry/line_station_rule.h"
#include "geometry/survey_stations.h"

#include "dao/dao.h"
#include "dao/layer_state.h"
#include "debuglog/ignore_failure.h"
#include "text/text_basics.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvex::dbmaint {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

void take_row(Recordset& rs, double distance, StationAtPosition& found) {
  found.id = rs.Fields("ID").value().as_long();
  found.line = rs.Fields("SurveyLine").value().as_text();
  found.station = rs.Fields("Station").value().as_double();
  found.distance = distance;
}

// The rows of a table of stations by line, in the recordset's order, read from it once.
// Labels are compared as the text columns compare them: the letters A to Z in either case.
class RowsByLine {
 public:
  // The row the station of the line names (find_line_station_to_store), the recordset
  // left on it; false when none.
  bool find(Recordset& rs, std::string_view line, double station) {
    if (!read_) read_rows(rs);
    const auto at = lines_.find(folded(line));
    if (at == lines_.end()) return false;
    const std::optional<std::size_t> row =
        at->second.index.find(station, geometry::StationSearch::Storing);
    if (!row) return false;
    rs.SetBookmark(at->second.rows[*row]);
    found_ = {&at->second, *row};
    return true;
  }
  // The row found last now holds `station`.
  void moved(double station) { found_.line->index.move(found_.row, station); }
  // The recordset's row just added.
  void added(Recordset& rs, std::string_view line, double station) {
    Line& l = lines_[folded(line)];
    l.index.add(station);
    l.rows.push_back(rs.LastModified());
  }

 private:
  struct Line {
    geometry::LineStationIndex index;
    std::vector<kestrine::dao::Bookmark> rows;
  };
  static std::string folded(std::string_view line) {
    return kestrine::text::ascii_upper_case(line);
  }
  void read_rows(Recordset& rs) {
    read_ = true;
    if (rs.IsBOF() && rs.IsEOF()) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      const Value line = rs.Fields("SurveyLine").value();
      const Value station = rs.Fields("Station").value();
      // A search compares neither a Null label nor a Null station.
      if (line.is_null() || station.is_null()) continue;
      Line& l = lines_[folded(line.as_text())];
      l.index.add(station.as_double());
      l.rows.push_back(rs.GetBookmark());
    }
  }
  bool read_ = false;
  std::unordered_map<std::string, Line> lines_;
  struct Found {
    Line* line = nullptr;
    std::size_t row = 0;
  } found_;
};

// The rows of [Stations Table] by line, read at the first add, and the ID of the next row
// added, read once: every add of a run finds the row a search of the line's rows finds.
class StationRowsOfRun final : public geometry::StationRows {
 public:
  bool find(Recordset& rs, std::string_view line, double station) override {
    return rows_.find(rs, line, station);
  }
  int32_t next_id() override {
    if (!next_id_)
      next_id_ = db::get_next_id(db::survey_database().database, "Stations Table", "ID");
    return *next_id_;
  }
  void rewritten(double station) override { rows_.moved(station); }
  void added(Recordset& rs, std::string_view line, double station) override {
    rows_.added(rs, line, station);
    ++*next_id_;
  }

 private:
  RowsByLine rows_;
  std::optional<int32_t> next_id_;
};

}  // namespace

struct StationStoreRun::Tables {
  StationRowsOfRun stations;
  RowsByLine lookup;
};

namespace {

StationStoreRun::Tables* current_run = nullptr;

void store_in_run(StationStoreRun::Tables& run, std::string_view line, double station, double map_x,
                  double map_y, double local_x, double local_y, double elevation,
                  int32_t& running_count) {
  db::SurveyDatabase& survey = db::survey_database();
  Recordset& rs = survey.stations.rs;
  // The search as the stores without a run keep it for error reports.
  kestrine::dao::layer_state().current_sql = "SurveyLine = " + db::quoted_criteria_text(line) +
                                             " AND Station = " + criteria_position(station);
  const bool found = run.stations.find(rs, line, station);
  // A station with a lookup row keeps its place: the lookup holds surveyed positions.
  if (found && run.lookup.find(survey.locations.rs, line, station)) return;
  const int32_t id = found ? 0 : run.stations.next_id();
  geometry::write_station_row(rs, !found, id, line, station, local_x, local_y, map_x, map_y,
                              elevation);
  if (found)
    run.stations.rewritten(station);
  else
    run.stations.added(rs, line, station);
  ++running_count;
}

}  // namespace

StationStoreRun::StationStoreRun() : tables_(std::make_unique<Tables>()) {
  current_run = tables_.get();
}

StationStoreRun::~StationStoreRun() { current_run = nullptr; }

bool find_station_by_map_position(double map_x, double map_y, StationAtPosition& found) {
  found = StationAtPosition{};
  Recordset& rs = db::survey_database().stations.rs;
  if (find_map_position(rs, map_x, map_y)) {
    const double dx = map_x - rs.Fields("MapX").value().as_double();
    const double dy = map_y - rs.Fields("MapY").value().as_double();
    take_row(rs, std::sqrt(dx * dx + dy * dy), found);
    return true;
  }
  if (rs.IsBOF() && rs.IsEOF()) return false;
  bool any = false;
  kestrine::dao::Bookmark best;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    const Value x = rs.Fields("MapX").value();
    const Value y = rs.Fields("MapY").value();
    if (!is_set_position(x) || !is_set_position(y)) continue;
    const double dx = map_x - x.as_double();
    const double dy = map_y - y.as_double();
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (any && !(distance < found.distance)) continue;
    take_row(rs, distance, found);
    best = rs.GetBookmark();
    any = true;
  }
  if (!any) {
    found = StationAtPosition{};
    return false;
  }
  rs.SetBookmark(best);
  return true;
}

void store_station_location(int32_t mode, std::string_view line, double station, double map_x,
                            double map_y, double local_x, double local_y, double elevation,
                            int32_t& running_count) {
  if (mode == 0 && current_run) {
    store_in_run(*current_run, line, station, map_x, map_y, local_x, local_y, elevation,
                 running_count);
    return;
  }
  db::SurveyDatabase& survey = db::survey_database();
  Recordset& rs = survey.stations.rs;
  const bool found = mode == 0 ? find_line_station_to_store(rs, line, station)
                               : find_map_position(rs, map_x, map_y);
  // A station with a lookup row keeps its place: the lookup holds surveyed positions.
  if (found && mode == 0 && find_line_station_to_store(survey.locations.rs, line, station)) return;
  int32_t id = 0;
  if (!found) id = db::get_next_id(survey.database, "[Stations Table]", "ID");
  geometry::write_station_row(rs, !found, id, line, station, local_x, local_y, map_x, map_y,
                              elevation);
  ++running_count;
}

namespace {

void add_electrode_stations(geometry::StationRows& rows, std::string_view line,
                            std::string_view station, std::string_view local_x,
                            std::string_view local_y, std::string_view map_x,
                            std::string_view map_y, std::string_view elevation) {
  const std::string_view columns[] = {line, station, local_x, local_y, map_x, map_y, elevation};
  std::string sql = "Select DISTINCT ";
  for (size_t i = 0; i < std::size(columns); ++i) {
    if (i > 0) sql += ",";
    sql += columns[i];
  }
  sql += " FROM [Readings Data Table] ORDER BY ";
  sql += line;
  sql += ",";
  sql += station;
  Recordset rs;
  try {
    rs = db::open_kept(db::survey_database().database, sql);
  } catch (const std::exception&) {
    return;  // an electrode whose columns cannot be selected adds nothing
  }
  for (; !rs.IsEOF(); rs.MoveNext()) {
    kestrine::debuglog::ignore_failure(
        "a row with a Null column, or one that cannot be stored, is passed over", [&] {
          double v[6];
          for (int i = 0; i < 6; ++i) v[i] = rs.Fields(i + 1).value().as_double();
          geometry::add_new_local_map_station(rows, rs.Fields(0).value().as_text(), v[0], v[1],
                                              v[2], v[3], v[4], v[5]);
        });
  }
}

}  // namespace

void add_stations_from_readings() {
  kestrine::dao::BulkWrite scope(db::survey_database().database);
  // Nothing else writes the table meanwhile: the four electrodes share one map of its rows.
  StationRowsOfRun rows;
  add_electrode_stations(rows, "TxLine", "C1", "C1X", "C1Y", "MapC1X", "MapC1Y", "C1Z");
  add_electrode_stations(rows, "Tx2Line", "C2", "C2X", "C2Y", "MapC2X", "MapC2Y", "C2Z");
  add_electrode_stations(rows, "RxLine", "P1", "P1X", "P1Y", "MapP1X", "MapP1Y", "P1Z");
  add_electrode_stations(rows, "Rx2Line", "P2", "P2X", "P2Y", "MapP2X", "MapP2Y", "P2Z");
}

void add_electrode_stations(std::string_view line, std::string_view station,
                            std::string_view local_x, std::string_view local_y,
                            std::string_view map_x, std::string_view map_y,
                            std::string_view elevation) {
  StationRowsOfRun rows;
  add_electrode_stations(rows, line, station, local_x, local_y, map_x, map_y, elevation);
}

}  // namespace orvex::dbmaint

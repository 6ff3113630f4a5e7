#include "dbmaint/locations/location_lookup.h"

#include "db/db_helpers.h"
#include "db/readings/reading_write_back.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/locations/line_station_match.h"
#include "dbmaint/topography/topo_grid_list.h"
#include "dbmaint/topography/topo_grids.h"
#include "geometry/elevation_triangulation.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/survey_transform_fit.h"
#include "util/util_state.h"

#include "base/text.h"
#include "dao/dao.h"
#include "debuglog/debug_log.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>
#include <exception>
#include <optional>
#include <unordered_map>
#include <string>

namespace orvex::dbmaint {

namespace {

using kestrine::dao::Value;

constexpr const char* kLead = "An error occurred while creating the location lookup table: ";
// A station this close to the one matched before it on the same line shares its result.
constexpr double kReuseDistance = 0.1;

// The readings' electrodes: line column, station column and the columns written.
struct ElectrodeColumns {
  const char* line;
  const char* station;
  const char* name;  // C1, C2, P1, P2
};
constexpr ElectrodeColumns kElectrodes[] = {{"TxLine", "C1", "C1"},
                                            {"Tx2Line", "C2", "C2"},
                                            {"RxLine", "P1", "P1"},
                                            {"Rx2Line", "P2", "P2"}};

// Where the elevation of each line and station of the work table came from (kElevation...),
// by the key of FoundLocations.
using ElevationSources = std::map<std::pair<std::string, double>, int32_t>;
// The location of each line and station of the work table, by line (ASCII letters in
// either case, as the table's text columns compare) and station.
struct FoundLocation {
  std::array<Value, 5> position;            // local X, local Y, elevation, map X, map Y
  int32_t elevation_from = kElevationNone;  // kElevation..., as the match gave it
};
using FoundLocations = std::map<std::pair<std::string, double>, FoundLocation>;

FoundLocations found_locations(kestrine::dao::Database& db, const ElevationSources& sources) {
  FoundLocations found;
  kestrine::dao::Recordset rs = db::open_kept(
      db, "SELECT Line, Station, LocalX, LocalY, Elev, MapX, MapY FROM LocationsWorkTable");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const Value line = rs.Fields(0).value();
    const Value station = rs.Fields(1).value();
    if (line.is_null() || station.is_null()) continue;
    std::pair<std::string, double> key{kestrine::base::ascii_lower(line.as_text()),
                                       station.as_double()};
    const auto source = sources.find(key);
    const int32_t from = source == sources.end() ? kElevationNone : source->second;
    found.emplace(std::move(key),
                  FoundLocation{{rs.Fields(2).value(), rs.Fields(3).value(), rs.Fields(4).value(),
                                 rs.Fields(5).value(), rs.Fields(6).value()},
                                from});
  }
  rs.Close();
  return found;
}

// A surface electrode's map X (electrode ID 0; one its file placed keeps its own) unset,
// as a lookup that finds no position for it leaves it.
std::string unset_map_x(const ElectrodeColumns& e) {
  const std::string map_x = std::string("Map") + e.name + "X";
  return "IIf(" + std::string(e.name) + "ElectrodeID=0, -1e32, " + map_x + ")";
}

// Groups of further columns checked alongside, and the verdicts of
// db::reads_as_stored() on them (left empty where no check is made).
struct AlsoChecked {
  const std::vector<std::vector<std::string>>& groups;
  std::vector<bool> verdicts;
};

// Every reading's electrodes that are not downhole electrodes take the local position,
// elevation and map position found for their line and station; with `unset_first`, the
// map X of every other surface electrode is unset. One statement per reading writes its
// four electrodes together, and only where a value differs from the stored one: a
// statement per electrode or per step rewrote every row again, and an open rewrote every
// row to the values it held.
// Whether every line and station of `known` is found at the position it names.
bool found_as_known(const FoundLocations& found, const KnownPositions& known) {
  for (const auto& [key, position] : known) {
    const auto at = found.find(std::pair{kestrine::base::ascii_lower(key.first), key.second});
    if (at == found.end()) return false;
    for (size_t k = 0; k < 5; ++k)
      if (!db::same_as_stored(Value(position[k]), at->second.position[k])) return false;
  }
  return true;
}

void write_back_locations(kestrine::dao::Database& db, const FoundLocations& found,
                          bool unset_first, AlsoChecked* also, KnownLocations* known) {
  static constexpr const char* kTargets[] = {"X", "Y", "Z", "MapX", "MapY"};
  const auto target = [](const ElectrodeColumns& e, int k) {
    const std::string t = kTargets[k];
    return t.starts_with("Map") ? "Map" + std::string(e.name) + t.substr(3)
                                : std::string(e.name) + t;
  };
  std::string readings = "SELECT ReadingID";
  // The columns written. The electrode IDs need not read exactly: where a typed read and
  // the statement's own test of an ID differ, the statement changes nothing that this
  // comparison would pass over.
  std::vector<std::string> compared;
  for (const ElectrodeColumns& e : kElectrodes) {
    readings += std::string(", ") + e.line + ", " + e.station + ", " + e.name + "ElectrodeID";
    for (int k = 0; k < 5; ++k) {
      readings += ", " + target(e, k);
      compared.push_back(target(e, k));
    }
  }
  // A column only checked is never read here: the view only gives its type.
  std::vector<std::vector<std::string>> groups{compared};
  if (also)
    for (const std::vector<std::string>& g : also->groups) {
      groups.push_back(g);
      for (const std::string& c : g)
        if (db::has_column(db, "Readings Data Table", c)) readings += ", [" + c + "]";
    }
  readings += " FROM [Readings Data Table]";
  // The known readings are left out of the walk where they hold what it would write.
  const bool pass_over = known && known->positions && !known->walked.empty() &&
                         found_as_known(found, *known->positions);
  kestrine::dao::Recordset rs =
      db.OpenRecordset(pass_over ? readings + " WHERE " + known->walked : readings,
                       kestrine::dao::RecordsetType::ReadOnlyDynaset);
  // Where the stored values read exactly as stored, a reading that already holds what
  // would be written is passed over here; otherwise the statement compares. The columns
  // checked alongside are checked in the same pass over the table. The known readings
  // need no check: their rows are as the import's own insert wrote them (nothing has
  // written them since, or they would not be known), and a row the layer wrote holds
  // in a Double or whole-number field only what that field reads as stored.
  std::vector<bool> verdicts =
      db::groups_read_as_stored(db, rs, groups, pass_over ? known->walked : std::string());
  const bool exact = verdicts[0];
  if (pass_over && !exact) {
    // Every reading's statement compares: the known ones are walked too.
    rs.Close();
    rs = db.OpenRecordset(readings, kestrine::dao::RecordsetType::ReadOnlyDynaset);
  }
  if (known) known->passed_over = pass_over && exact;
  if (also) also->verdicts.assign(verdicts.begin() + 1, verdicts.end());
  const Value unset(-1e32);
  // The statements by the electrodes written from the lookup (bits 0-3) and those unset
  // (bits 4-7).
  std::unordered_map<unsigned, std::string> statements;
  std::vector<Value> values, params;
  constexpr int kZ = 2;  // the elevation among the five written
  for (; !rs.IsEOF(); rs.MoveNext()) {
    unsigned shape = 0;
    bool changes = !exact;
    int32_t elevation_changed_from = -1;
    values.clear();
    for (int i = 0; i < 4; ++i) {
      const int first = 1 + 8 * i;  // line, station, electrode ID, then the five written
      const Value electrode = rs.Fields(first + 2).value();
      // A drillhole electrode, and one its file placed (an ID below 0), keep their places.
      if (electrode.is_null() || electrode.as_double() != 0) continue;
      const Value line = rs.Fields(first).value();
      const Value station = rs.Fields(first + 1).value();
      const auto at = line.is_null() || station.is_null()
                          ? found.end()
                          : found.find(std::pair{kestrine::base::ascii_lower(line.as_text()),
                                                 station.as_double()});
      if (at != found.end()) {
        shape |= 1u << i;
        std::array<Value, 5> written = at->second.position;
        const int32_t from = at->second.elevation_from;
        const Value stored_z = rs.Fields(first + 3 + kZ).value();
        if (!stored_z.is_null() && !written[kZ].is_null() &&
            keeps_held_elevation(stored_z.as_double(), from, written[kZ].as_double()))
          written[kZ] = stored_z;
        values.insert(values.end(), written.begin(), written.end());
        for (int k = 0; k < 5 && !changes; ++k)
          changes = !db::same_as_stored(rs.Fields(first + 3 + k).value(), written[k]);
        if (elevation_changed_from < 0 && !written[kZ].is_null() &&
            written[kZ].as_double() > -1e30 && !db::same_as_stored(stored_z, written[kZ]))
          elevation_changed_from = from;
      } else if (unset_first) {
        shape |= 1u << (4 + i);
        changes = changes || !db::same_as_stored(rs.Fields(first + 6).value(), unset);
      }
    }
    if (shape == 0 || !changes) continue;
    if (elevation_changed_from >= 0 && known && known->elevation_changes) {
      const Value rx_line = rs.Fields(1 + 8 * 2).value();
      known->elevation_changes->push_back({rs.Fields(0).value().as_long(),
                                           rx_line.is_null() ? std::string() : rx_line.as_text(),
                                           elevation_changed_from});
    }
    std::string& sql = statements[shape];
    if (sql.empty()) {
      std::string set, same;
      for (int i = 0; i < 4; ++i) {
        const ElectrodeColumns& e = kElectrodes[i];
        if (shape & (1u << i)) {
          for (int k = 0; k < 5; ++k) {
            set += (set.empty() ? "" : ", ") + target(e, k) + " = ?";
            same += (same.empty() ? "" : " AND ") + target(e, k) + " IS ?";
          }
        } else if (shape & (1u << (4 + i))) {
          const std::string map_x = std::string("Map") + e.name + "X";
          set += (set.empty() ? "" : ", ") + map_x + " = " + unset_map_x(e);
          same += (same.empty() ? "" : " AND ") + map_x + " IS (" + unset_map_x(e) + ")";
        }
      }
      sql =
          "UPDATE [Readings Data Table] SET " + set + " WHERE ReadingID = ? AND NOT (" + same + ")";
    }
    params = values;
    params.push_back(rs.Fields(0).value());
    params.insert(params.end(), values.begin(), values.end());
    db.Execute(sql, params);
  }
  rs.Close();
}

// The map X of every surface electrode unset, for a build that writes no locations back.
void unset_surface_map_x(kestrine::dao::Database& db) {
  std::string set, where;
  for (const ElectrodeColumns& e : kElectrodes) {
    set += (set.empty() ? "" : ", ") + std::string("Map") + e.name + "X = " + unset_map_x(e);
    where += (where.empty() ? "" : " OR ") + std::string(e.name) + "ElectrodeID=0";
  }
  db::execute_kept(db, "UPDATE [Readings Data Table] SET " + set + " WHERE " + where);
}

void prepare_elevation_sources(db::SurveyDatabase& survey) {
  geometry::GeometryState& geometry = geometry::geometry_state();
  if (survey.transforms.open)
    geometry::read_transform_table(survey.transforms.rs, geometry.survey_transform);
  TopoGridList& grids = topo_grid_list();
  if (survey.topography_grids.open && grids.stored_count > 0) {
    if (grids.loaded_count == 0) load_topo_grids();
    if (grids.loaded_count > 0) set_station_elevations_from_topo();
  }
  geometry::create_elevation_triangulation(geometry::frame_map, geometry.elevation,
                                           geometry.survey_transform);
}

// The lines and stations of every electrode of every reading, each pair once, in the
// order the work table's query gives them: by line as its text columns compare (ASCII
// letters in either case alike, Null first), then by station (Null first). One pass over
// the readings instead of the query's four. Nothing where only the engine can tell which
// of two equal pairs a union keeps, or what order it gives: two spellings of one line
// (in letters of either case), a line holding a Null character, a station of -0 (equal
// to 0), or a value stored as another kind than its column's.
struct ElectrodePair {
  std::optional<std::string> line;
  std::optional<double> station;
};
std::optional<std::vector<ElectrodePair>> distinct_electrode_pairs(kestrine::dao::Database& db) {
  using kestrine::dao::ValueKind;
  struct LineStations {
    std::optional<std::string> line;  // as spelled
    bool null_station = false;
    std::vector<double> stations;
  };
  std::string columns;
  for (const ElectrodeColumns& e : kElectrodes)
    columns += std::string(columns.empty() ? "" : ",") + e.line + "," + e.station;
  const std::string read = "SELECT " + columns + " FROM [Readings Data Table]";
  // An error report shows the statement that failed, as for the statements kept.
  kestrine::dao::layer_state().current_sql = read;
  kestrine::dao::Recordset rs = db.OpenRecordset(read, kestrine::dao::RecordsetType::ForwardOnly);
  LineStations null_line;
  std::map<std::string, LineStations> by_line;  // by the line in lower case: the text order
  std::string spelling;
  LineStations* last = nullptr;  // the line of the last pair, most often the next one's
  for (; !rs.IsEOF(); rs.MoveNext()) {
    for (int k = 0; k < 2 * static_cast<int>(std::size(kElectrodes)); k += 2) {
      const kestrine::dao::Field line_field = rs.Fields(k);
      LineStations* group = nullptr;
      const ValueKind line_kind = line_field.stored_kind();
      if (line_kind == ValueKind::Null) {
        group = &null_line;
      } else {
        if (line_kind != ValueKind::Text || !line_field.read_text(spelling)) return std::nullopt;
        if (last && *last->line == spelling) {
          group = last;
        } else {
          if (spelling.find('\0') != std::string::npos) return std::nullopt;
          auto [at, added] = by_line.try_emplace(kestrine::base::ascii_lower(spelling));
          if (added)
            at->second.line = spelling;
          else if (*at->second.line != spelling)
            return std::nullopt;
          group = last = &at->second;
        }
      }
      double station = 0;
      const ValueKind station_kind = rs.Fields(k + 1).read_stored_double(station);
      if (station_kind == ValueKind::Null) {
        group->null_station = true;
      } else {
        if (station_kind != ValueKind::Double && station_kind != ValueKind::Long)
          return std::nullopt;
        if (station == 0 && std::signbit(station)) return std::nullopt;
        group->stations.push_back(station);
      }
    }
  }
  rs.Close();
  std::vector<ElectrodePair> pairs;
  const auto add_line = [&pairs](LineStations& l) {
    if (l.null_station) pairs.push_back({l.line, std::nullopt});
    std::sort(l.stations.begin(), l.stations.end());
    l.stations.erase(std::unique(l.stations.begin(), l.stations.end()), l.stations.end());
    for (const double station : l.stations) pairs.push_back({l.line, station});
  };
  add_line(null_line);  // nothing where no line is Null
  for (auto& [lower, l] : by_line) add_line(l);
  return pairs;
}

void make_work_table(kestrine::dao::Database& db) {
  if (db::has_table(db, "LocationsWorkTable")) {
    db::execute_kept(db, "DROP TABLE [LocationsWorkTable]");
    db.GetTableDefs().Refresh();
  }
  db::execute_kept(db,
                   "CREATE TABLE [LocationsWorkTable] (ID COUNTER,Line TEXT(32),Station DOUBLE,"
                   "LocalX DOUBLE,LocalY DOUBLE,MapX DOUBLE,MapY DOUBLE,Elev DOUBLE)");
  db::execute_kept(db,
                   "CREATE UNIQUE INDEX [LocationsWorkTable Index] ON [LocationsWorkTable](ID, "
                   "Line, Station) WITH PRIMARY");
  if (std::optional<std::vector<ElectrodePair>> pairs = distinct_electrode_pairs(db)) {
    kestrine::dao::RowInsert rows(db, "LocationsWorkTable", {"Line", "Station"}, 50);
    for (const ElectrodePair& p : *pairs) {
      if (p.line) rows.set(0, std::string_view(*p.line));
      if (p.station) rows.set(1, *p.station);
      rows.add();
    }
    rows.flush();
  } else {
    db::execute_kept(db,
                     "INSERT INTO LocationsWorkTable SELECT * FROM ("
                     "SELECT TxLine as Line,C1 as Station FROM [Readings Data Table]"
                     "   Union"
                     "   SELECT Tx2Line as Line,C2 as Station FROM [Readings Data Table]"
                     "   Union"
                     "   SELECT RxLine as Line,P1 as Station FROM [Readings Data Table]"
                     "   Union"
                     "   SELECT Rx2Line as Line,P2 as Station FROM [Readings Data Table]"
                     "   ORDER BY Line,Station)");
  }
  db::execute_kept(db,
                   "UPDATE LocationsWorkTable SET LocalX = -1e32, LocalY = -1e32, MapX = -1e32, "
                   "MapY = -1e32, Elev = -1e32");
}

void add_lookup_row(kestrine::dao::Recordset& lookup, int32_t id, const std::string& line,
                    const StationMatch& m) {
  lookup.AddNew();
  lookup.Fields("ID") = Value(id);
  lookup.Fields("MatchType") = Value(m.MatchType);
  lookup.Fields("SurveyLine") = Value(line);
  lookup.Fields("Station") = Value(m.station);
  lookup.Fields("LocalX") = Value(m.LocalX);
  lookup.Fields("LocalY") = Value(m.LocalY);
  lookup.Fields("MapX") = Value(m.MapX);
  lookup.Fields("MapY") = Value(m.MapY);
  lookup.Fields("Elevation") = Value(m.Elevation);
  lookup.Update();
}

// Resolves the work table's rows in ID order (by line, then station), noting where each
// row's elevation came from. False when it has none.
bool resolve_work_rows(db::SurveyDatabase& survey, ElevationSources& sources) {
  kestrine::dao::Recordset rs =
      db::open_kept(survey.database, "SELECT * FROM LocationsWorkTable ORDER BY ID");
  int32_t next_id = db::get_next_id(survey.database, "[Location Lookup Table]", "ID");
  if (rs.IsEOF()) {
    rs.Close();
    return false;
  }
  std::optional<std::string> previous_line;
  double previous_station = 0;
  StationMatch result;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const Value line_value = rs.Fields("Line").value();
    const Value station_value = rs.Fields("Station").value();
    // An electrode without line or station has no position to find; its row stays unset.
    if (line_value.is_null() || station_value.is_null()) continue;
    const std::string line = line_value.as_text();
    const double station = station_value.as_double();
    const bool same_line = previous_line && *previous_line == line;
    if (!same_line || std::fabs(station - previous_station) > kReuseDistance) {
      if (!same_line) {
        previous_line = line;
        load_line_stations(line);
      }
      previous_station = station;
      result = StationMatch{};
      result.station = station;
      result.MatchType = kMatchStation;
      match_line_station(line, result);
      add_lookup_row(survey.locations.rs, next_id++, line, result);
    }
    sources[{kestrine::base::ascii_lower(line), station}] = result.ElevationFrom;
    rs.Edit();
    rs.Fields("LocalX") = Value(result.LocalX);
    rs.Fields("LocalY") = Value(result.LocalY);
    rs.Fields("MapX") = Value(result.MapX);
    rs.Fields("MapY") = Value(result.MapY);
    rs.Fields("Elev") = Value(static_cast<double>(result.Elevation));
    rs.Update();
  }
  rs.Close();
  return true;
}

void build(db::SurveyDatabase& survey, bool unset_surface, AlsoChecked* also,
           KnownLocations* known) {
  kestrine::dao::Database& db = survey.database;
  db::close_table_recordset(survey.locations);
  db::execute_kept(db, "DELETE * FROM [Location Lookup Table]");
  db::open_table_recordset(survey, survey.locations,
                           "SELECT * FROM [Location Lookup Table] ORDER BY SurveyLine,Station");
  prepare_elevation_sources(survey);
  make_work_table(db);
  kestrine::dao::BulkWrite scope(db);
  ElevationSources sources;
  const bool resolved = resolve_work_rows(survey, sources);
  const FoundLocations found = resolved ? found_locations(db, sources) : FoundLocations{};
  if (found.empty()) {
    if (unset_surface) unset_surface_map_x(db);
    if (!resolved) return;
  } else {
    write_back_locations(db, found, unset_surface, also, known);
  }
  scope.Commit();
}

}  // namespace

int32_t build_location_lookup_table(bool unset_surface_map_x,
                                    const std::vector<std::vector<std::string>>& also_checked,
                                    std::vector<bool>* also_read_as_stored, KnownLocations* known) {
  kestrine::debuglog::TraceScope trace("build_location_lookup_table");
  db::SurveyDatabase& survey = db::survey_database();
  kestrine::dao::Database& db = survey.database;
  bool began = false;
  try {
    kestrine::dao::Transaction transaction(db);
    began = true;
    AlsoChecked also{also_checked, {}};
    if (known) known->passed_over = false;
    build(survey, unset_surface_map_x, also_read_as_stored ? &also : nullptr, known);
    transaction.commit();
    if (also_read_as_stored) *also_read_as_stored = std::move(also.verdicts);
    return 0;
  } catch (const std::exception& e) {
    if (began) {  // rolled back as the transaction ended
      kestrine::debuglog::ignore_failure("the error below is what the user needs to see", [&] {
        db.GetTableDefs().Refresh();
        if (!survey.locations.open)
          db::open_table_recordset(
              survey, survey.locations,
              "SELECT * FROM [Location Lookup Table] ORDER BY SurveyLine,Station");
        else
          survey.locations.rs.Requery();
      });
    }
    if (util::util_state().startup_command_line_running)
      kestrine::debuglog::write_debug_log(
          1, kestrine::errors::error_text(kLead, kestrine::errors::error_info(e), false));
    else
      kestrine::errors::show_error(kLead, e);
    return -1;
  }
}

std::array<double, 5> NewReadingLocations::position(std::string_view line, double station,
                                                    bool* matched_now, int32_t* elevation_from) {
  // The matcher reads the program-wide list: the line's kept list stands in for it
  // during the match, and what it held is put back after.
  struct Swapped {
    LineStationList& a;
    LineStationList& b;
    Swapped(LineStationList& x, LineStationList& y) : a(x), b(y) { std::swap(a, b); }
    ~Swapped() { std::swap(a, b); }
  };
  if (matched_now) *matched_now = false;
  if (const Match* known = found_.find(line, station)) {
    if (elevation_from) *elevation_from = known->elevation_from;
    return known->position;
  }
  LineStationList& loaded = location_state().line_stations;
  auto at = lines_.find(line);
  if (at == lines_.end()) {
    at = lines_.emplace(std::string(line), LineStationList{}).first;
    const Swapped loading(loaded, at->second);
    load_line_stations(line);
  }
  const Swapped matching(loaded, at->second);
  StationMatch result;
  result.station = station;
  result.MatchType = kMatchStation;
  match_line_station(line, result);
  const std::array<double, 5> position{result.LocalX, result.LocalY,
                                       static_cast<double>(result.Elevation), result.MapX,
                                       result.MapY};
  if (elevation_from) *elevation_from = result.ElevationFrom;
  found_.try_emplace(line, station, Match{position, result.ElevationFrom});
  if (matched_now) *matched_now = true;
  return position;
}

}  // namespace orvex::dbmaint

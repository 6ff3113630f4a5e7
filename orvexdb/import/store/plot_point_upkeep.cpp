#include "import/store/plot_point_upkeep.h"

#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/drillholes/drillhole_electrodes.h"
#include "dbmaint/locations/location_lookup.h"
#include "dbmaint/topography/topo_grid_list.h"
#include "dbmaint/topography/topo_grids.h"
#include "geometry/elevation_triangulation.h"
#include "geometry/geometry_state.h"
#include "db/readings/reading_write_back.h"
#include "import/store/stored_plot_points.h"
#include "processing/readings/csem_electrode_tracks.h"
#include "util/runtime/program_preferences.h"

#include "dao/dao.h"
#include "debuglog/debug_log.h"
#include "debuglog/ignore_failure.h"
#include "debuglog/profiling_timers.h"
#include "errors/error_report.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvex::import {

namespace {

using kestrine::dao::Value;
namespace timers = kestrine::debuglog;

constexpr double kUnset = -1e32;
constexpr double kUnsetLimit = -1e30;
constexpr int32_t kRunTimer = 12;
constexpr int32_t kCsemTimer = 13;
constexpr int32_t kPlotPointTimer = 14;
constexpr int32_t kElevationTimer = 15;

// The lookup build has shown its own message; the run only has to be undone.
struct LookupFailed : std::runtime_error {
  LookupFailed() : std::runtime_error("The location lookup table could not be built") {}
};

// A coordinate as the elevation look-ups take it: Null is unset too.
double coordinate(const kestrine::dao::Field& field) {
  double d = 0;
  if (!field.read_double(d)) return kUnset;
  return plot_point_lookup_coordinate(d);
}

bool has_readings(kestrine::dao::Database& db) {
  // A forward walk reads the first row only, where a dynaset first reads every key.
  const std::string sql = "Select * FROM [Readings Data Table]";
  kestrine::dao::layer_state().current_sql = sql;
  kestrine::dao::Recordset rs = db.OpenRecordset(sql, kestrine::dao::RecordsetType::ForwardOnly);
  const bool any = !rs.IsEOF();
  rs.Close();
  return any;
}

// `read_as_stored`: whether MapPlotPointZ reads as stored, where the caller knows.
// `unset_among`: where not empty, an SQL condition naming every reading that may lack an
// elevation.
void update_plot_point_elevations(kestrine::dao::Database& db, const bool* read_as_stored,
                                  const std::string& unset_among) {
  const util::ProgramPreferences& prefs = util::program_preferences();
  // Stations that cover no area (one line's) give no reading an elevation: the pass is
  // then the one without a triangulation.
  const bool triangulate = geometry::stations_cover_area(geometry::geometry_state().elevation) &&
                           prefs.ElevationInterpolation == 0;
  // The pass reads its columns once, in one forward walk of the table, and writes each
  // elevation with one bound UPDATE, as an edit of the field would store it. A forward
  // walk reads the rows straight from the engine's scan, where a dynaset first reads
  // every key and then fetches the rows by key.
  kestrine::dao::Recordset rs = db.OpenRecordset(
      db::select_present_columns(db, "Readings Data Table",
                                 {"ReadingID", "PlotPointX", "PlotPointY", "MapPlotPointX",
                                  "MapPlotPointY", "MapPlotPointZ"}),
      kestrine::dao::RecordsetType::ForwardOnly);
  db::ReadingWriteBack out(db, rs, {"MapPlotPointZ"});
  // An elevation that stays as stored is not written again where that is exactly known.
  const bool exact =
      read_as_stored ? *read_as_stored : db::reads_as_stored(db, rs, {"MapPlotPointZ"});
  // The grids load at the first look-up; one that finds none loaded sets nothing.
  float probe = 0;
  dbmaint::get_topo_elevation(kUnset, kUnset, kUnset, kUnset, probe);
  if (exact && !triangulate && dbmaint::topo_grid_list().loaded_count == 0 &&
      rs.Fields("MapPlotPointZ").type() == kestrine::dao::JetType::Double) {
    // Nothing can give an elevation: each reading keeps its own and a missing one is
    // unset, which one statement does.
    rs.Close();
    db::execute_kept(db,
                     "UPDATE [Readings Data Table] SET MapPlotPointZ = ? WHERE " +
                         db::condition_among(unset_among, "IsNull(MapPlotPointZ)"),
                     {Value(kUnset)});
    return;
  }
  // The elevations are written once the walk has passed its last row: a write while the
  // engine's scan is under way could change what the scan reads next. Each reading's
  // elevation depends on its own row only, so the rows end as if each were written as it
  // was reached. The ReadingID and elevation are held as numbers (an elevation field of
  // another kind, such as text, keeps its values whole).
  std::vector<std::pair<kestrine::dao::Number, kestrine::dao::Number>> changed;
  std::vector<std::pair<Value, Value>> changed_other;
  const auto hold = [&](const Value& reading_id, const Value& z) {
    if ((reading_id.is_numeric() || reading_id.is_null()) && (z.is_numeric() || z.is_null()))
      changed.emplace_back(reading_id.number(), z.number());
    else
      changed_other.emplace_back(reading_id, z);
  };
  const auto write_changed = [&] {
    const auto write = [&](const Value& reading_id, const Value& z) {
      out.begin_reading();
      out.set(0, z);
      out.write(reading_id);
    };
    for (const auto& [reading_id, z] : changed) write(Value(reading_id), Value(z));
    for (const auto& [reading_id, z] : changed_other) write(reading_id, z);
  };
  geometry::ElevationsByPosition triangulated(geometry::geometry_state().elevation);
  // The fields' positions, found by name on the first row that reads them (a field the
  // view lacks raises there, as reading it by name does).
  std::optional<std::array<int, 5>> fields;
  int id_field = -1;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    if (!fields)
      fields = {rs.Fields("PlotPointX").index(), rs.Fields("PlotPointY").index(),
                rs.Fields("MapPlotPointX").index(), rs.Fields("MapPlotPointY").index(),
                rs.Fields("MapPlotPointZ").index()};
    const double x = coordinate(rs.Fields((*fields)[0]));
    const double y = coordinate(rs.Fields((*fields)[1]));
    const double map_x = coordinate(rs.Fields((*fields)[2]));
    const double map_y = coordinate(rs.Fields((*fields)[3]));
    const Value& stored = rs.Fields((*fields)[4]).value_ref();
    double z = stored.is_null() ? kUnset : stored.as_double();
    // An unplaced plot point has no elevation to interpolate, and one beyond the area
    // the stations cover (or a triangulation that cannot answer) keeps the stored one.
    if (triangulate && map_x > kUnsetLimit && map_y > kUnsetLimit) {
      if (const std::optional<double> found = triangulated.at(map_x, map_y)) z = *found;
    }
    float grid = 0;
    dbmaint::get_topo_elevation(x, y, map_x, map_y, grid);
    if (grid > kUnsetLimit) z = grid;
    out.begin_reading();
    out.set(0, Value(z));
    if (exact && db::same_as_stored(stored, out.stored(0))) continue;
    if (id_field < 0) id_field = rs.Fields("ReadingID").index();
    hold(rs.Fields(id_field).value_ref(), out.stored(0));
  }
  write_changed();
  rs.Close();
}

void set_default_electrode_elevations(kestrine::dao::Database& db) {
  const util::ProgramPreferences& prefs = util::program_preferences();
  if (prefs.UseDefaultElevation != 1) return;
  // One decimal, written with a point whatever the locale.
  char text[64];
  const auto r =
      std::to_chars(text, text + sizeof text, static_cast<double>(prefs.DefaultElevation),
                    std::chars_format::fixed, 1);
  const std::string value_text(text, r.ptr);
  double value = 0;
  std::from_chars(value_text.data(), value_text.data() + value_text.size(), value);
  // One statement for the four electrodes: each pass over the table reads every row.
  std::string set, where;
  std::vector<Value> params;
  for (const char* column : {"C1Z", "C2Z", "P1Z", "P2Z"}) {
    const std::string c = column;
    const std::string unset = c + " < -1e30";
    set += (set.empty() ? "" : ", ") + c + " = IIf(" + unset + ", ?, " + c + ")";
    where += (where.empty() ? "" : " OR ") + unset;
    params.push_back(Value(value));
  }
  db.Execute("UPDATE [Readings Data Table] SET " + set + " WHERE " + where, params);
}

// The readings of `placed` as their insert wrote them, where the run followed every write
// to them: an SQL condition naming every other reading (PlacedReadings::walked); empty
// when all are named.
std::string placed_readings_as_inserted(kestrine::dao::Database& db, const PlacedReadings* placed) {
  if (!placed || placed->broken || placed->ids.empty()) return {};
  // One end a statement: the engine finds a lone MIN or MAX of the key at the end of the
  // key's order, where the two in one statement read every row.
  const auto end = [&db](const char* sql) {
    kestrine::dao::Recordset rs = db::open_kept(db, sql);
    const Value v = rs.IsEOF() ? Value() : rs.Fields(0).value();
    rs.Close();
    return v;
  };
  const Value first = end("SELECT MIN(ReadingID) AS First FROM [Readings Data Table]");
  const Value last = end("SELECT MAX(ReadingID) AS Last FROM [Readings Data Table]");
  if (first.is_null() || last.is_null()) return {};
  return placed->walked(first.as_long(), last.as_long());
}

// Of those, the readings the passes need not walk, where nothing before the passes can
// have changed them: no topography grid or downhole electrode places surface readings,
// and they were placed with one spacing and convention. Empty when all are walked.
std::string placed_readings_left_out(const PlacedReadings* placed, const std::string& as_inserted) {
  if (as_inserted.empty() || placed->mixed) return {};
  if (dbmaint::topo_grid_list().stored_count > 0) return {};
  const db::SurveyDatabase& survey = db::survey_database();
  if (survey.drillhole_electrodes.open &&
      !(survey.drillhole_electrodes.rs.IsBOF() && survey.drillhole_electrodes.rs.IsEOF()))
    return {};
  return as_inserted;
}

// The positions the build will find for the placed readings' lines and stations, where
// stations stored after the readings were placed (a column file's, written once the file
// is read) leave each of those readings holding what the build would write: the same
// local and map positions, and an elevation the build keeps as held. False,
// with nothing given, where one of them does not, or nothing tells: the build then walks
// those readings as it finds them.
bool positions_as_stored_now(const PlacedReadings& placed, dbmaint::KnownPositions& now) {
  if (placed.broken || placed.positions.empty()) return false;
  dbmaint::NewReadingLocations locations;
  for (const auto& [key, held] : placed.positions) {
    const double* z = placed.held_elevations.find(key.first, key.second);
    if (!z || std::isnan(*z)) return false;
    std::array<double, 5> p{};
    try {
      p = locations.position(key.first, key.second);
    } catch (const std::exception& e) {
      // The build meets the same station table and reports what fails there.
      kestrine::debuglog::note_ignored_failure("the placed readings walked by the lookup",
                                               e.what());
      return false;
    }
    for (const std::size_t k : {0, 1, 3, 4})
      if (!db::same_as_stored(Value(held[k]), Value(p[k]))) return false;
    // The elevation held stays whatever the source of the one found: the same to single
    // precision (as a station keeps it) or the same value.
    const double z_held = *z;
    if (!(z_held > -1e30 && static_cast<float>(z_held) == static_cast<float>(p[2])) &&
        !db::same_as_stored(Value(z_held), Value(p[2])))
      return false;
    now.emplace(key, p);
  }
  return true;
}

// False when a reading could not be placed (it was reported and kept as stored).
bool recompute(kestrine::dao::Database& db, const PlacedReadings* placed,
               std::vector<dbmaint::ElevationChange>* elevation_changes) {
  // The placed readings as their insert wrote them were placed with their second
  // electrodes and electrode IDs: the fills of those ask only of the other readings.
  const std::string as_inserted = placed_readings_as_inserted(db, placed);
  // A missing second electrode is the first one (one statement: each pass over the table
  // reads every row).
  db::execute_kept(db,
                   "UPDATE [Readings Data Table] SET "
                   "C2 = IIf(C2 = -99999 OR C2 < -1e30, C1, C2), "
                   "P2 = IIf(P2 = -99999 OR P2 < -1e30, P1, P2) WHERE " +
                       db::condition_among(as_inserted,
                                           "C2 = -99999 OR C2 < -1e30 OR P2 = -99999 OR "
                                           "P2 < -1e30"));
  dbmaint::assign_drillhole_electrodes(as_inserted);
  // Only the lookup gives surface electrodes their map X again: it unsets the rest in the
  // same write (the transaction keeps the old values should it fail).
  // The plot-point and elevation columns are checked in the lookup's own pass over the
  // table (nothing before those passes writes them): each pass compares what it writes
  // with what the readings hold.
  dbmaint::KnownLocations known;
  known.elevation_changes = elevation_changes;
  known.walked = placed_readings_left_out(placed, as_inserted);
  dbmaint::KnownPositions positions_now;
  if (placed)
    known.positions =
        positions_as_stored_now(*placed, positions_now) ? &positions_now : &placed->positions;
  std::vector<bool> read_as_stored;
  if (dbmaint::build_location_lookup_table(true, {compared_plot_point_columns(), {"MapPlotPointZ"}},
                                           &read_as_stored, &known) != 0)
    throw LookupFailed();
  const bool compared_read_as_stored = !read_as_stored.empty() && read_as_stored[0];
  const bool elevation_read_as_stored = !read_as_stored.empty() && read_as_stored[1];
  timers::start_timer(kCsemTimer);
  processing::Update_CSEM_plot_points();
  timers::stop_timer(kCsemTimer);
  timers::start_timer(kPlotPointTimer);
  // Only readings the lookup passed over hold their placed positions still.
  std::optional<PassedOver> passed_over;
  if (known.passed_over)
    passed_over = PassedOver{known.walked, placed->spacing, *placed->convention};
  const bool all_placed =
      update_database_plotpoints(compared_read_as_stored, passed_over ? &*passed_over : nullptr);
  timers::stop_timer(kPlotPointTimer);
  // The readings `known.walked` leaves out are as their insert wrote them: placed with
  // no electrode ID above 0 and an elevation set. The statements for those ask only of
  // the others.
  db::execute_kept(db,
                   "UPDATE [Readings Data Table] SET PlotPointX = P1X,PlotPointY = P1Y, "
                   "MapPlotPointX = MapP1X, MapPlotPointY = MapP1Y WHERE " +
                       db::condition_among(known.walked,
                                           "C1ElectrodeID>0 OR C2ElectrodeID>0 OR "
                                           "P1ElectrodeID>0 OR P2ElectrodeID>0"));
  timers::start_timer(kElevationTimer);
  // The structure upgrade adds the column; a file without it keeps no such elevations.
  if (db::has_column(db, "Readings Data Table", "MapPlotPointZ"))
    update_plot_point_elevations(db, read_as_stored.empty() ? nullptr : &elevation_read_as_stored,
                                 known.walked);
  timers::stop_timer(kElevationTimer);
  set_default_electrode_elevations(db);
  return all_placed;
}

void finish_timers() {
  timers::stop_timer(kRunTimer);
  timers::convert_timers(-1);
}

}  // namespace

namespace {

int32_t update_plot_points_of(const PlacedReadings* placed_readings,
                              std::vector<dbmaint::ElevationChange>* elevation_changes) {
  kestrine::debuglog::TraceScope trace("Update_plot_points");
  timers::start_timer(kRunTimer);
  db::SurveyDatabase& survey = db::survey_database();
  kestrine::dao::Database& db = survey.database;
  bool rolled_back = false;
  try {
    if (!has_readings(db)) {
      finish_timers();
      return 0;
    }
    db::close_current_reading_dataset();
    bool placed = false;
    {
      kestrine::dao::Transaction transaction(db);
      rolled_back = true;  // unless the commit below is reached
      std::vector<dbmaint::ElevationChange> changes;
      placed = recompute(db, placed_readings, elevation_changes ? &changes : nullptr);
      transaction.commit();
      if (elevation_changes)
        elevation_changes->insert(elevation_changes->end(), changes.begin(), changes.end());
      rolled_back = false;
    }
    geometry::ElevationTriangulation& elevation = geometry::geometry_state().elevation;
    geometry::determine_elevation_range(elevation.z_min, elevation.z_max);
    finish_timers();
    return placed ? 0 : 1;
  } catch (const std::exception& e) {
    if (rolled_back)
      kestrine::debuglog::ignore_failure("the error below is what the user needs to see",
                                         [&] { db::refresh_recordsets_after_rollback(survey); });
    if (dynamic_cast<const LookupFailed*>(&e) == nullptr)
      kestrine::errors::show_error("An error occured while updating the plot points: ", e);
    finish_timers();
    return -1;
  }
}

}  // namespace

int32_t update_plot_points() { return update_plot_points_of(nullptr, nullptr); }

int32_t update_plot_points_after_import(const PlacedReadings& placed,
                                        std::vector<dbmaint::ElevationChange>* elevation_changes) {
  return update_plot_points_of(&placed, elevation_changes);
}

}  // namespace orvex::import

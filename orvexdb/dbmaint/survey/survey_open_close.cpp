#include "dbmaint/survey/survey_open_close.h"

#include "db/em_control_cache.h"
#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "db/survey_recordsets.h"
#include "dbmaint/topography/topo_grid_list.h"
#include "geometry/elevation_triangulation.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/survey_transform_fit.h"
#include "processing/window_sets/window_file.h"
#include "util/runtime/event_pump.h"
#include "util/util_state.h"

#include "dao/layer_state.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"

#include <exception>
#include <functional>
#include <string>

namespace orvex::dbmaint {

namespace {

using db::SurveyDatabase;
using db::TableRecordset;

void open_time_windows(SurveyDatabase& survey) {
  open_table_recordset(survey, survey.time_windows, "SELECT * FROM [Output Time Windows]");
  kestrine::dao::Recordset& windows = survey.time_windows.rs;
  // A read-only file is shown as stored: it is not given the default sets.
  if (windows.IsBOF() && windows.IsEOF() && !survey.database.ReadOnly())
    processing::load_default_time_windows(windows, &survey.database);
  // A table that stays empty (no set could be stored) must not make the file unusable.
  if (!(windows.IsBOF() && windows.IsEOF())) windows.MoveFirst();
}

void ignoring_errors(const std::function<void()>& step) {
  kestrine::debuglog::ignore_failure("closing goes on: every later recordset must be closed", step);
}

}  // namespace

void open_topography_grids(db::SurveyDatabase& survey) {
  open_table_recordset(survey, survey.topography_grids, "SELECT * FROM [Topography Grids]");
  kestrine::dao::Recordset& grids = survey.topography_grids.rs;
  int32_t rows = 0;
  if (!(grids.IsBOF() && grids.IsEOF())) {
    grids.MoveLast();
    rows = static_cast<int32_t>(grids.RecordCount());
    grids.MoveFirst();
  }
  topo_grid_list().stored_count = rows;
  topo_grid_list().loaded_count = 0;
}

void open_db_tables(SurveyDatabase& survey, int32_t& status) {
  survey.stage = 2001;
  open_table_recordset(survey, survey.display_settings,
                       "SELECT * FROM [Database Display Settings]");
  survey.stage = 2002;
  open_table_recordset(survey, survey.data_files, "SELECT * FROM [Survey Data Files]");
  survey.stage = 2003;
  open_time_windows(survey);
  survey.stage = 2004;
  db::reopen_readings_recordset();
  survey.stage = 2005;
  open_table_recordset(survey, survey.structure,
                       "SELECT * FROM [Survey Structure] ORDER BY Owner,Name");
  survey.stage = 2012;
  open_table_recordset(survey, survey.stations,
                       "SELECT * FROM [Stations Table] ORDER BY SurveyLine,Station");
  open_table_recordset(survey, survey.locations,
                       "SELECT * FROM [Location Lookup Table] ORDER BY SurveyLine,Station");
  survey.stage = 2014;
  open_table_recordset(survey, survey.transforms, "SELECT * FROM [Transform Table]");
  struct Optional {
    const char* table;
    TableRecordset SurveyDatabase::*recordset;
  };
  for (const Optional& o : {Optional{"Drillhole Collars", &SurveyDatabase::drillhole_collars},
                            Optional{"Drillhole Electrodes", &SurveyDatabase::drillhole_electrodes},
                            Optional{"CSEM Electrode Locations", &SurveyDatabase::csem_electrodes}})
    if (db::has_table(survey.database, o.table))
      open_table_recordset(survey, survey.*o.recordset,
                           std::string("SELECT * FROM [") + o.table + "]");
  if (db::has_table(survey.database, "Topography Grids")) open_topography_grids(survey);
  survey.stage = 2015;
  db::open_audit_recordset(survey);
  open_table_recordset(survey, survey.saved_flags, "SELECT * FROM [Saved Data Flags]");
  db::open_db_inversion_tables(survey, status);
  status = 0;
}

void Open_MDB(SurveyDatabase& survey, int32_t& status) {
  try {
    open_db_tables(survey, status);
    if (status != 0) {
      status = -1;
      return;
    }
    const std::string orphans =
        "DELETE * FROM [Readings Data Table] WHERE [Readings Data Table].Owner NOT IN (SELECT ID "
        "FROM [Survey Structure]);";
    // A read-only file keeps its rows as stored.
    if (!survey.database.ReadOnly()) {
      kestrine::dao::layer_state().current_sql = orphans;
      survey.database.Execute(orphans);
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while opening the database: ", e);
    status = -1;
    return;
  }
  geometry::GeometryState& geometry = geometry::geometry_state();
  geometry::read_transform_table(survey.transforms.rs, geometry.survey_transform);
  geometry::ElevationTriangulation& elevation = geometry.elevation;
  geometry::create_elevation_triangulation(geometry::frame_map, elevation,
                                           geometry.survey_transform);
  if (elevation.point_count == 0 && !(elevation.z_min < elevation.z_max))
    geometry::determine_elevation_range(elevation.z_min, elevation.z_max);
  util::yield_to_events();
  status = 0;
}

void close_db_tables() {
  SurveyDatabase& survey = db::survey_database();
  if (!survey.open) return;
  const auto close = [](TableRecordset& t) {
    ignoring_errors([&] { db::close_table_recordset(t); });
  };
  close(survey.data_files);
  close(survey.display_settings);
  close(survey.time_windows);
  close(survey.readings);
  close(survey.structure);
  close(survey.inversion_control);
  close(survey.initial_models);
  close(survey.em_transmitters);
  close(survey.em_receivers);
  close(survey.process_control);
  close(survey.station_inversions);
  // The EM records name a control of this database; another file must read its own.
  db::drop_em_control_cache();
  close(survey.drillhole_collars);
  close(survey.drillhole_electrodes);
  close(survey.csem_electrodes);
  ignoring_errors([&] { db::close_audit_recordset(survey); });
  survey.audit_open = false;
  close(survey.saved_flags);
  close(survey.stations);
  close(survey.locations);
  close(survey.transforms);
  if (survey.topography_grids.open) {
    close(survey.topography_grids);
    topo_grid_list().stored_count = 0;
    topo_grid_list().loaded_count = 0;
  }
  ignoring_errors([] { db::close_current_reading_dataset(); });
}

void close_db() {
  SurveyDatabase& survey = db::survey_database();
  if (survey.open) {
    db::append_audit_record("Database", util::util_state().user_name,
                            "Database Closed: " + survey.path);
    close_db_tables();
    try {
      survey.database.Close();
    } catch (const std::exception& e) {
      // The file is closed all the same; what its last commit held may be lost.
      kestrine::errors::show_error(
          "The survey " + survey.path + " was closed, but the last changes may not be saved: ", e);
    }
  }
  survey.open = false;
  survey.database = kestrine::dao::Database();
  survey.path.clear();
  // The next file must not look up the elevations of this one.
  geometry::clear_elevation_triangulation(geometry::geometry_state().elevation);
}

}  // namespace orvex::dbmaint

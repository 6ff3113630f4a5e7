#include "mainwin/merge/database_merge.h"

#include "commands/node_command_support.h"
#include "db/db_helpers.h"
#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/locations/station_table.h"
#include "dbmaint/locations/transform_table.h"
#include "dbmaint/merge_source_copy.h"
#include "dbmaint/upgrade/upgrade_state.h"
#include "display/display_refresh.h"
#include "geometry/geometry_state.h"
#include "mainwin/merge/merge_run.h"
#include "mainwin/merge/transform_coherence.h"
#include "processing/nodes/working_copy.h"
#include "processing/processing_state.h"
#include "processing/stage_timing.h"
#include "util/runtime/file_dialogs.h"

#include "dao/file/open_database_files.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "progress/progress.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;
using kestrine::prompt::message_box;

constexpr const char* kFailureLead = "Error opening database in Import database : ";

void report_failure(MergeLog& log, const std::exception& error) {
  if (log.is_open()) {
    // The log keeps the error as its last line; a log that cannot take it is closed all
    // the same, the message box still tells the user.
    kestrine::debuglog::ignore_failure("the merge log cannot take the error", [&] {
      log.write_line(
          kestrine::errors::error_text(kFailureLead, kestrine::errors::error_info(error), false));
    });
    log.close();
  }
  kestrine::errors::show_error(kFailureLead, error);
}

bool open_database_has_readings(dao::Database& db) {
  auto rs =
      db.OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table]", dao::RecordsetType::Snapshot);
  return rs.Fields(0).value().as_long() > 0;
}

dao::Recordset& transform_rows(db::SurveyDatabase& survey) {
  if (!survey.transforms.open)
    db::open_table_recordset(survey, survey.transforms, "SELECT * FROM [Transform Table]");
  return survey.transforms.rs;
}

void save_current_transform(db::SurveyDatabase& survey, const geometry::PointTransform& t) {
  if (dbmaint::save_transform_table(1, transform_rows(survey), "Current", t) < 0)
    throw std::runtime_error("The transform could not be stored");
}

// Steps that change the open database: all or nothing.
void copy_into_open_database(MergeRun& run) {
  db::SurveyDatabase& survey = db::survey_database();
  dao::Transaction transaction(survey.database);
  if (run.store_incoming_transform) save_current_transform(survey, run.incoming_transform);
  merge_stations(run);
  merge_window_sets(run);
  merge_readings(run);
  survey.database.Execute(
      "DELETE * FROM [Readings Data Table] WHERE [Readings Data Table].Owner NOT IN (SELECT ID "
      "FROM [Survey Structure]);");
  if (run.use_electrode_locations) {
    run.log.start_stage("reset the location transform ");
    geometry::PointTransform& survey_transform = geometry::geometry_state().survey_transform;
    geometry::reset_point_transform(survey_transform);
    save_current_transform(survey, survey_transform);
    dbmaint::add_stations_from_readings();
  }
  transaction.commit();
}

}  // namespace

void menu_import_database() {
  std::string path = "*.mdb";
  int32_t status = 1;
  util::show_open_file_dialog(path, "Microsoft Access Database (*.mdb)|*.mdb|All files (*.*)|*.*",
                              "Orvexdb databases", 0, status);
  if (status != 0) return;
  path = kestrine::text::trim(path);
  if (path.empty()) return;
  import_database(path);
}

void import_database(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    message_box("The database " + path + " does not exist", {}, kestrine::prompt::Buttons::Ok,
                kestrine::prompt::Icon::Exclamation);
    return;
  }
  db::SurveyDatabase& survey = db::survey_database();
  // The open survey by any name would store every one of its readings a second time.
  if (!survey.path.empty() && kestrine::dao::names_one_file(path, survey.path)) {
    message_box("The database " + path +
                    " is the open survey database: it cannot be imported into itself. Choose "
                    "another file.",
                {}, kestrine::prompt::Buttons::Ok, kestrine::prompt::Icon::Exclamation);
    return;
  }
  const int32_t current_node = db::current_reading_dataset().node_id;
  if (!commands::end_working_copy()) return;
  kestrine::progress::BusyScope busy;

  int32_t status = 0;
  dbmaint::UpgradedMergeSource source(path, status);
  if (status < 0) return;
  MergeLog log;
  MergeRun run{source.database(), path, dbmaint::upgrade_state().is_corvel_database != 0, log};

  try {
    // Stage lines start with this command: nothing an earlier one timed is written.
    processing::processing_state().current_stage_name.clear();
    processing::restart_stage_clock();
    log.create(kestrine::paths::folder_of_path(path) + kestrine::paths::file_base_name(path) +
               "_import.log");
    log.start_stage("Import existing database ");
    log.write_line("Import existing database " + path);
    log.start_stage("check that the transforms are coherent ");
    if (!check_transform_coherence(run, open_database_has_readings(survey.database))) {
      message_box("The database import has been cancelled");
      log.close();
      return;
    }
  } catch (const std::exception& error) {
    report_failure(log, error);
    return;
  }

  // What the copy changes in memory goes back with the rows when it fails.
  const geometry::PointTransform survey_transform = geometry::geometry_state().survey_transform;
  const processing::TimeWindowSet window_set = processing::current_window_set();
  try {
    copy_into_open_database(run);
  } catch (const std::exception& error) {
    geometry::geometry_state().survey_transform = survey_transform;
    processing::current_window_set() = window_set;
    db::refresh_recordsets_after_rollback(survey);
    report_failure(log, error);
    return;
  }
  // The shared views read the merged rows.
  db::refresh_recordsets_after_rollback(survey);

  try {
    log.start_stage("reopen the current node ");
    processing::create_current_reading_table(current_node);
    log.start_stage("update the current database ");
    int32_t display_status = 0;
    display::reset_database_display(display_status);
    db::append_audit_record("Database", commands::audit_user(), "Database imported: " + path);
    log.start_stage("Finished Database import ");
    log.close();
  } catch (const std::exception& error) {
    report_failure(log, error);
    return;
  }
  if (run.refused_readings > 0)
    message_box("The data has been imported\n\n" + std::to_string(run.refused_readings) +
                " readings were left out: their values are out of range (see " +
                kestrine::paths::file_name_of_path(log.path()) + ")");
  else
    message_box("The data has been imported");
}

}  // namespace orvex::mainwin

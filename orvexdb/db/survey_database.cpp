#include "db/survey_database.h"

#include "db/db_helpers.h"

#include "debuglog/ignore_failure.h"

namespace orvex::db {

SurveyDatabase& survey_database() {
  static SurveyDatabase survey;
  return survey;
}

std::vector<TableRecordset*> table_recordsets(SurveyDatabase& s) {
  return {&s.display_settings,  &s.data_files,
          &s.time_windows,      &s.readings,
          &s.structure,         &s.stations,
          &s.locations,         &s.transforms,
          &s.drillhole_collars, &s.drillhole_electrodes,
          &s.csem_electrodes,   &s.topography_grids,
          &s.saved_flags,       &s.inversion_control,
          &s.initial_models,    &s.em_transmitters,
          &s.em_receivers,      &s.station_inversions,
          &s.process_control};
}

void reset_survey_database() {
  SurveyDatabase& s = survey_database();
  // The recordsets close before the file they read.
  for (TableRecordset* t : table_recordsets(s))
    if (t->rs.IsOpen()) t->rs.Close();
  if (s.audit_open) s.audit.Close();
  if (s.database.IsOpen()) s.database.Close();
  s = SurveyDatabase{};
}

void checkpoint_survey_when_idle() {
  kestrine::dao::Database& db = survey_database().database;
  // Asked also when nothing is due: a write-back under way beside the window is collected
  // here, and made again where another checkpoint held the journal.
  if (!db.IsOpen()) return;
  kestrine::debuglog::ignore_failure("the next commit or the close checkpoints the journal",
                                     [&] { db.CheckpointWhenIdle(); });
}

void create_audit_table(SurveyDatabase& survey) {
  if (name_in_list("Audit Table", survey.table_count, survey.table_list) != 0) return;
  const std::string sql =
      "CREATE TABLE [Audit Table] (ID COUNTER,EditedBy Text(64),DateEdited DATETIME,"
      "TableName Text(64),Action Text(255))";
  kestrine::dao::layer_state().current_sql = sql;
  survey.database.Execute(sql);
  survey.table_list.resize(static_cast<std::size_t>(survey.table_count) + 1);
  survey.table_list.push_back("Audit Table");
  ++survey.table_count;
}

void open_audit_recordset(SurveyDatabase& survey) {
  const std::string sql = "SELECT * FROM [Audit Table]";
  kestrine::dao::layer_state().current_sql = sql;
  survey.audit = survey.database.OpenRecordset(sql);
  survey.audit_open = true;
}

void close_audit_recordset(SurveyDatabase& survey) {
  if (!survey.audit_open) return;
  survey.audit.Close();
  survey.audit_open = false;
}

}  // namespace orvex::db

#include "db/survey_recordsets.h"

#include "db/db_helpers.h"

#include "dao/layer_state.h"
#include "debuglog/ignore_failure.h"
#include "prompt/prompt.h"

#include <exception>
#include <string>

namespace orvex::db {

void open_table_recordset(SurveyDatabase& survey, TableRecordset& table, std::string_view sql) {
  kestrine::dao::layer_state().current_sql = std::string(sql);
  table.rs = survey.database.OpenRecordset(sql, kestrine::dao::RecordsetType::Dynaset);
  table.open = true;
}

void close_table_recordset(TableRecordset& table) {
  if (!table.open) return;
  table.open = false;
  if (table.rs.IsOpen()) table.rs.Close();
}

void open_db_inversion_tables(SurveyDatabase& survey, int32_t& status) {
  struct Step {
    int32_t stage;
    TableRecordset SurveyDatabase::*table;
    const char* sql;
  };
  static constexpr Step kSteps[] = {
      {2021, &SurveyDatabase::inversion_control, "SELECT * FROM [Inversion Control]"},
      {2022, &SurveyDatabase::initial_models, "SELECT * FROM [Initial Inversion Models]"},
      {2023, &SurveyDatabase::em_transmitters, "SELECT * FROM [EM Transmitters]"},
      {2024, &SurveyDatabase::em_receivers, "SELECT * FROM [EM Receivers]"},
      {2025, &SurveyDatabase::station_inversions, "SELECT * FROM [Station Inversions]"},
  };
  for (const Step& step : kSteps) {
    survey.stage = step.stage;
    open_table_recordset(survey, survey.*step.table, step.sql);
  }
  survey.stage = 2026;
  if (name_in_list("Process Control Table", survey.table_count, survey.table_list) != 0)
    open_table_recordset(survey, survey.process_control, "SELECT * FROM [Process Control Table]");
  status = 0;
  survey.stage = 0;
}

void reopen_readings_recordset() {
  SurveyDatabase& survey = survey_database();
  try {
    close_table_recordset(survey.readings);
    open_table_recordset(survey, survey.readings, "SELECT * FROM [Readings Data Table]");
  } catch (const std::exception&) {
    // Users test the flag: it stays clear when no recordset could be opened.
    survey.readings.open = false;
  }
}

std::string show_query_plan(std::string_view query) {
  SurveyDatabase& survey = survey_database();
  kestrine::dao::layer_state().current_sql = std::string(query);
  std::string plan;
  for (const std::string& line : survey.database.QueryPlan(query)) plan += line + "\r\n";
  if (plan.empty())
    kestrine::prompt::message_box("No execution plan returned.");
  else
    kestrine::prompt::message_box(plan, "Execution plan");
  return plan;
}

void refresh_recordsets_after_rollback(SurveyDatabase& survey) {
  reopen_readings_recordset();
  for (TableRecordset* t : table_recordsets(survey)) {
    if (!t->open || t == &survey.readings) continue;
    kestrine::debuglog::ignore_failure("requery after rollback", [&] { t->rs.Requery(); });
  }
  if (survey.audit_open)
    kestrine::debuglog::ignore_failure("requery after rollback", [&] { survey.audit.Requery(); });
}

}  // namespace orvex::db

// The one open survey database of the program and the recordsets kept open on it.
// For now it holds what the audit trail needs: the database, the list of its tables
// and the audit recordset with its open flag.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::db {

struct SurveyDatabase {
  kestrine::dao::Database database;
  std::string path;
  bool open = false;
  // Tables the file holds, entries 1 to table_count (entry 0 unused).
  std::vector<std::string> table_list{std::string()};
  int32_t table_count = 0;
  // The step of creating the tables last begun (its table's stage number).
  int32_t stage = 0;
  kestrine::dao::Recordset audit;
  bool audit_open = false;
};

SurveyDatabase& survey_database();
// Tests start from a closed, empty record.
void reset_survey_database();

// The audit table's part of creating the tables: creates [Audit Table] when it is not
// in the table list, and adds it there.
void create_audit_table(SurveyDatabase& survey);
// The audit table's part of opening and closing the recordsets.
void open_audit_recordset(SurveyDatabase& survey);
void close_audit_recordset(SurveyDatabase& survey);

}  // namespace orvex::db

// The one open survey database of the program and the recordsets kept open on it: the
// database, its path and open flag, the set-up stage, the list of its tables, the
// explain flag and one dynaset per table with its open flag.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::db {

// An open dynaset on one table, and whether it may be used.
struct TableRecordset {
  kestrine::dao::Recordset rs;
  bool open = false;
};

struct SurveyDatabase {
  kestrine::dao::Database database;
  std::string path;
  bool open = false;
  // Tables the file holds, entries 1 to table_count (entry 0 unused).
  std::vector<std::string> table_list{std::string()};
  int32_t table_count = 0;
  // The last set-up step reached: a table's stage while the tables are made, 2001 to
  // 2026 while the recordsets are opened, 0 once they are.
  int32_t stage = 0;
  // While set, deleting a data file first shows the plan of its selection query.
  bool explain = false;
  kestrine::dao::Recordset audit;
  bool audit_open = false;
  TableRecordset display_settings;
  TableRecordset data_files;
  TableRecordset time_windows;
  TableRecordset readings;
  TableRecordset structure;
  TableRecordset stations;
  TableRecordset locations;
  TableRecordset transforms;
  TableRecordset drillhole_collars;
  TableRecordset drillhole_electrodes;
  TableRecordset csem_electrodes;
  TableRecordset topography_grids;
  TableRecordset saved_flags;
  TableRecordset inversion_control;
  TableRecordset initial_models;
  TableRecordset em_transmitters;
  TableRecordset em_receivers;
  TableRecordset station_inversions;
  TableRecordset process_control;
};

SurveyDatabase& survey_database();
// Every table recordset of the record, for walks over all of them.
std::vector<TableRecordset*> table_recordsets(SurveyDatabase& survey);
// Tests start from a closed, empty record.
void reset_survey_database();
// The program's idle step for the open survey: writes back into the file what a commit
// left in the write-ahead journal for an idle moment (the working copy's, an export
// press's), on a thread of its own while the window goes on, and nothing else. Cheap
// when nothing is due; a failure is passed over, as the next commit's own checkpoint or
// the close writes the journal back.
void checkpoint_survey_when_idle();

// The audit table's part of creating the tables: creates [Audit Table] when it is not
// in the table list, and adds it there.
void create_audit_table(SurveyDatabase& survey);
// The audit table's part of opening and closing the recordsets.
void open_audit_recordset(SurveyDatabase& survey);
void close_audit_recordset(SurveyDatabase& survey);

}  // namespace orvex::db

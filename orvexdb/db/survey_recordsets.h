// Opening and closing the table recordsets of the open survey database, renewing the
// readings recordset after bulk statements, and the query-plan diagnostic.
#pragma once

#include "db/survey_database.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::db {

// Records the statement in current_sql, opens it as a dynaset into `table` and sets the
// table's open flag. Errors pass to the caller.
void open_table_recordset(SurveyDatabase& survey, TableRecordset& table, std::string_view sql);
// Closes the recordset when its flag is set and clears the flag.
void close_table_recordset(TableRecordset& table);

// The six recordsets of the EM inversion tables ([Process Control Table] only when the
// table list names it, letter case aside), at stages 2021 to 2026; status and stage 0
// afterwards. Errors pass to the caller.
void open_db_inversion_tables(SurveyDatabase& survey, int32_t& status);

// Renews the readings recordset so that finds see rows written by bulk statements.
// Ignores its own errors; the open flag is set only when the recordset did open.
void reopen_readings_recordset();

// After a rollback: the readings recordset renewed and every other open table recordset
// and the audit table read again, so that they show the rows as they are. A view that
// cannot be read again is logged and left for the next open; the rollback stands.
void refresh_recordsets_after_rollback(SurveyDatabase& survey);

// The engine's plan for the query, one line each followed by CR LF; shown in a message
// box, or "No execution plan returned." when the engine gives none. Returns the text.
std::string show_query_plan(std::string_view query);

}  // namespace orvex::db

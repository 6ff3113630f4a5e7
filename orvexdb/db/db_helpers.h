// Helpers around the survey database: the audit trail, column changes, distinct
// counts, value ranges, next IDs and name tests. None of them opens or closes the
// database. Table and column names go into the statements in brackets (a name already
// in brackets is taken as it is); a name that cannot be bracketed (one holding "[" or
// "]") is refused with an error. Every statement run is first kept in current_sql.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::db {

// Adds a row to the open audit recordset: the user, the present date and time, the
// table or area (both cut to 64 characters) and the action (cut to 255). Does nothing
// while no audit recordset is open; a failure to store the row is shown, not raised.
void append_audit_record(std::string_view table_name, std::string_view user_name,
                         std::string_view action);

// mode >= 0 adds the column with the type clause (mode 1 then sets every row to the
// fill value, a number or a quoted text, passed to the database as a value); mode < 0
// drops it. Failures end it silently.
void alter_table_column(int32_t mode, kestrine::dao::Database& db, std::string_view table,
                        std::string_view column, std::string_view type,
                        std::string_view fill_value);

// The value as a number, or -99999 for Null.
double field_value_or_null(const kestrine::dao::Value& value);

// Number of distinct values of the column, with the condition (SQL of the program's
// own thresholds) as a WHERE clause when not empty. Database errors are raised.
int32_t count_distinct_values(kestrine::dao::Database& db, std::string_view table,
                              std::string_view column, std::string_view condition);

// 0 when the table (exact name) has the column (any letter case), -1 otherwise.
int16_t field_exists(kestrine::dao::Database& db, std::string_view table, std::string_view column);
// -1 when the table (exact name) exists, 0 otherwise; sees tables made since opening.
int16_t table_exists(kestrine::dao::Database& db, std::string_view table);
// The same answers as plain truth values, for new callers: whether the table (exact
// name) has the column (any letter case), and whether the table exists.
bool has_column(kestrine::dao::Database& db, std::string_view table, std::string_view column);
bool has_table(kestrine::dao::Database& db, std::string_view table);
// "SELECT <those of the columns the table holds> FROM [table]": a narrow view for a pass
// that reads and writes only these columns. One the table lacks is left out, so that
// asking the view for it raises the error a view of every column raises.
std::string select_present_columns(kestrine::dao::Database& db, std::string_view table,
                                   std::initializer_list<std::string_view> columns);
// Whether a table of that name exists, letter case aside, as the engine finds tables.
bool has_table_any_case(kestrine::dao::Database& db, std::string_view table);
// -1 when one of list[1..count] equals the name, letter case aside, else 0.
int16_t name_in_list(std::string_view name, int32_t count, const std::vector<std::string>& list);

// Least and greatest value above -1e30; the outputs keep their values when there is
// none. A failure is shown.
void get_field_range(kestrine::dao::Database& db, std::string_view table, std::string_view column,
                     double& minimum, double& maximum);

// The greatest value of the ID column plus 1, or 1 for an empty table.
int32_t get_next_id(kestrine::dao::Database& db, std::string_view table,
                    std::string_view id_column);

// The name in brackets for a statement; raises for a name that cannot be bracketed.
std::string bracketed_name(std::string_view name);
// Text between apostrophes in a criteria text or statement, each apostrophe in it
// doubled.
std::string quoted_criteria_text(std::string_view text);
// Runs the statement, or opens a dynaset on it, keeping its text as the layer's current
// SQL so that an error report can show what failed. `params` bind its ? placeholders.
void execute_kept(kestrine::dao::Database& db, std::string_view sql,
                  const std::vector<kestrine::dao::Value>& params = {});
kestrine::dao::Recordset open_kept(kestrine::dao::Database& db, std::string_view sql,
                                   const std::vector<kestrine::dao::Value>& params = {});
// The SQL condition `condition` for the rows `rows` (a condition) selects: `condition`
// alone where `rows` is empty.
std::string condition_among(const std::string& rows, const std::string& condition);
// Makes the index of the table that a search seeks by, where the file has none; a file
// that has it already or cannot take it is used as it is.
void ensure_index(kestrine::dao::Database& db, std::string_view table, std::string_view index,
                  std::string_view columns);
// The same for the readings table.
void ensure_readings_index(kestrine::dao::Database& db, std::string_view index,
                           std::string_view columns);
// Where the recordset holds the field of that name (any letter case), -1 when it holds
// none: found once, a loop over rows reads its values by position.
int field_index(kestrine::dao::Recordset& rs, std::string_view name);

}  // namespace orvex::db

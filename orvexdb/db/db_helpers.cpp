#include "db/db_helpers.h"

#include "db/quoted_text.h"
#include "db/survey_database.h"

#include "base/text.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "text/text_basics.h"

#include <cmath>
#include <exception>
#include <optional>
#include <set>

namespace orvex::db {

using namespace kestrine::text;

namespace {

void keep_sql(const std::string& sql) { kestrine::dao::layer_state().current_sql = sql; }

// The fill value as the value it stands for: a quoted text, a number, a truth word,
// Null or a #date#; anything else is taken as text.
kestrine::dao::Value fill_value_of(std::string_view text) {
  const std::string t = trim(text);
  if (t.size() >= 2 && (t.front() == '\'' || t.front() == '"') && t.back() == t.front()) {
    const char q = t.front();
    std::string inner;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
      inner += t[i];
      if (t[i] == q && i + 2 < t.size() && t[i + 1] == q) ++i;  // a doubled quote stands for one
    }
    return kestrine::dao::Value(inner);
  }
  if (auto n = kestrine::dao::parse_number(t)) return kestrine::dao::Value(*n);
  const std::string up = upper_case(t);
  if (up == "TRUE" || up == "YES") return kestrine::dao::Value(true);
  if (up == "FALSE" || up == "NO") return kestrine::dao::Value(false);
  if (up == "NULL") return kestrine::dao::Value();
  if (t.size() >= 2 && t.front() == '#' && t.back() == '#')
    if (auto d = kestrine::dao::parse_date_literal(t.substr(1, t.size() - 2)))
      return kestrine::dao::Value::date(*d);
  return kestrine::dao::Value(t);
}

}  // namespace

std::string quoted_criteria_text(std::string_view text) { return quoted_text(text, '\''); }

std::string bracketed_name(std::string_view name) {
  std::string inner = trim(name);
  if (inner.size() >= 2 && inner.front() == '[' && inner.back() == ']')
    inner = inner.substr(1, inner.size() - 2);
  // A bracketed name ends at its first "]", and the engine's names cannot hold one.
  if (inner.empty() || inner.find_first_of("[]") != std::string::npos)
    kestrine::dao::raise(kestrine::dao::err::InvalidArgument, "Invalid name: " + std::string(name));
  return "[" + inner + "]";
}

void append_audit_record(std::string_view table_name, std::string_view user_name,
                         std::string_view action) {
  SurveyDatabase& survey = survey_database();
  // A read-only survey keeps no record of being looked at.
  if (!survey.audit_open || (survey.database.IsOpen() && survey.database.ReadOnly())) return;
  kestrine::dao::Recordset& rs = survey.audit;
  try {
    kestrine::dao::RowEdit row(rs, kestrine::dao::EditMode::Add);
    // Cut to the columns' sizes, so that a long name cannot cost the audit row.
    rs.Fields("EditedBy") = kestrine::dao::Value(std::string(first_chars(user_name, 64)));
    rs.Fields("DateEdited") = kestrine::dao::Value::date(kestrine::dao::now_serial());
    rs.Fields("TableName") = kestrine::dao::Value(std::string(first_chars(table_name, 64)));
    rs.Fields("Action") = kestrine::dao::Value(std::string(first_chars(action, 255)));
    row.update();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while updating the audit: ", e,
                                 kestrine::errors::ErrorBox().titled("Error").numbered());
  }
}

void alter_table_column(int32_t mode, kestrine::dao::Database& db, std::string_view table,
                        std::string_view column, std::string_view type,
                        std::string_view fill_value) {
  kestrine::debuglog::ignore_failure(
      "callers test the outcome with field_exists where they need to", [&] {
        const std::string t = bracketed_name(table), c = bracketed_name(column);
        if (mode >= 0) {
          const std::string sql = "ALTER TABLE " + t + " ADD COLUMN " + c + " " + std::string(type);
          keep_sql(sql);
          db.Execute(sql);
          if (mode == 1) {
            const std::string update = "UPDATE " + t + " SET " + c + " = ?;";
            keep_sql(update);
            db.Execute(update, {fill_value_of(fill_value)});
          }
        } else {
          const std::string sql = "ALTER TABLE " + t + " DROP COLUMN " + c;
          keep_sql(sql);
          db.Execute(sql);
        }
      });
}

double field_value_or_null(const kestrine::dao::Value& value) {
  return value.is_null() ? -99999.0 : value.as_double();
}

int32_t count_distinct_values(kestrine::dao::Database& db, std::string_view table,
                              std::string_view column, std::string_view condition) {
  std::string sql =
      "Select DISTINCT " + bracketed_name(column) + " FROM " + bracketed_name(table) + " ";
  if (!condition.empty()) sql += " WHERE " + std::string(condition);
  keep_sql(sql);
  kestrine::dao::Recordset rs = db.OpenRecordset(sql);
  int32_t count = 0;
  if (!rs.IsEOF()) {
    rs.MoveLast();
    count = static_cast<int32_t>(rs.RecordCount());
  }
  rs.Close();
  return count;
}

int16_t field_exists(kestrine::dao::Database& db, std::string_view table, std::string_view column) {
  kestrine::dao::TableDefs& defs = db.GetTableDefs();
  const std::string wanted = upper_case(column);
  for (int i = 0; i < defs.Count(); ++i) {
    std::optional<int16_t> found;
    kestrine::debuglog::ignore_failure("a table that cannot be read has no such column", [&] {
      if (trim(defs[i].Name()) != table) return;
      found = -1;
      const kestrine::dao::FieldDefs fields = defs[i].Fields();
      for (int f = 0; f < fields.Count(); ++f)
        if (upper_case(trim(fields[f].name)) == wanted) found = 0;
    });
    if (found) return *found;
  }
  return -1;
}

namespace {

bool find_table(kestrine::dao::Database& db, std::string_view table, bool any_case) {
  kestrine::dao::TableDefs& defs = db.GetTableDefs();
  kestrine::debuglog::ignore_failure("the table list as last read is searched",
                                     [&] { defs.Refresh(); });
  const std::string wanted = any_case ? upper_case(table) : std::string(table);
  for (int i = 0; i < defs.Count(); ++i) {
    bool found = false;
    kestrine::debuglog::ignore_failure("a table that cannot be read is not the one sought", [&] {
      const std::string name(trim(defs[i].Name()));
      found = (any_case ? upper_case(name) : name) == wanted;
    });
    if (found) return true;
  }
  return false;
}

}  // namespace

int16_t table_exists(kestrine::dao::Database& db, std::string_view table) {
  return find_table(db, table, false) ? -1 : 0;
}

bool has_table_any_case(kestrine::dao::Database& db, std::string_view table) {
  return find_table(db, table, true);
}

bool has_column(kestrine::dao::Database& db, std::string_view table, std::string_view column) {
  return field_exists(db, table, column) == 0;
}

std::string select_present_columns(kestrine::dao::Database& db, std::string_view table,
                                   std::initializer_list<std::string_view> columns) {
  // The columns as the engine sees them now (the table definitions are read at the open).
  std::set<std::string> held;
  const std::string all = "SELECT * FROM " + bracketed_name(table) + " WHERE 1 = 0";
  kestrine::dao::Recordset rs = db.OpenRecordset(all);
  for (int f = 0; f < rs.FieldCount(); ++f) held.insert(upper_case(rs.Fields(f).name()));
  rs.Close();
  std::string list;
  for (std::string_view c : columns) {
    if (!held.contains(upper_case(c))) continue;
    list += (list.empty() ? "" : ", ") + bracketed_name(c);
  }
  return "SELECT " + (list.empty() ? std::string("*") : list) + " FROM " + bracketed_name(table);
}

bool has_table(kestrine::dao::Database& db, std::string_view table) {
  return table_exists(db, table) == -1;
}

int16_t name_in_list(std::string_view name, int32_t count, const std::vector<std::string>& list) {
  const std::string wanted = upper_case(name);
  for (int32_t i = 1; i <= count && static_cast<std::size_t>(i) < list.size(); ++i)
    if (upper_case(list[static_cast<std::size_t>(i)]) == wanted) return -1;
  return 0;
}

void get_field_range(kestrine::dao::Database& db, std::string_view table, std::string_view column,
                     double& minimum, double& maximum) {
  try {
    const std::string c = bracketed_name(column);
    const std::string sql = "SELECT MIN(" + c + ") AS Min,MAX(" + c + ") AS Max FROM " +
                            bracketed_name(table) + " WHERE " + c + ">-1e30";
    keep_sql(sql);
    kestrine::dao::Recordset rs = db.OpenRecordset(sql);
    if (!rs.IsEOF()) {
      const kestrine::dao::Value low = rs.Fields("Min").value(), high = rs.Fields("Max").value();
      if (!low.is_null() && !high.is_null()) {
        minimum = low.as_double();
        maximum = high.as_double();
      }
    }
    rs.Close();
  } catch (const std::exception& e) {
    kestrine::errors::show_error(
        "An error occurred while generating the " + std::string(column) + " range: ", e);
  }
}

int32_t get_next_id(kestrine::dao::Database& db, std::string_view table,
                    std::string_view id_column) {
  int32_t next = 1;
  kestrine::debuglog::ignore_failure("a table without a readable highest ID starts at 1", [&] {
    const std::string sql =
        "SELECT MAX(" + bracketed_name(id_column) + ") AS Max FROM " + bracketed_name(trim(table));
    keep_sql(sql);
    kestrine::dao::Recordset rs = db.OpenRecordset(sql);
    if (!rs.IsEOF()) {
      const kestrine::dao::Value top = rs.Fields("MAX").value();
      if (!top.is_null()) next = static_cast<int32_t>(std::nearbyint(top.as_double() + 1));
    }
    rs.Close();
  });
  return next;
}

void execute_kept(kestrine::dao::Database& db, std::string_view sql,
                  const std::vector<kestrine::dao::Value>& params) {
  keep_sql(std::string(sql));
  db.Execute(sql, params);
}

std::string condition_among(const std::string& rows, const std::string& condition) {
  return rows.empty() ? condition : "(" + rows + ") AND (" + condition + ")";
}

void ensure_index(kestrine::dao::Database& db, std::string_view table, std::string_view index,
                  std::string_view columns) {
  kestrine::debuglog::ignore_failure("the index exists already, or the file cannot take it", [&] {
    execute_kept(db, "CREATE INDEX [" + std::string(index) + "] ON [" + std::string(table) + "](" +
                         std::string(columns) + ")");
  });
}

void ensure_readings_index(kestrine::dao::Database& db, std::string_view index,
                           std::string_view columns) {
  ensure_index(db, "Readings Data Table", index, columns);
}

kestrine::dao::Recordset open_kept(kestrine::dao::Database& db, std::string_view sql,
                                   const std::vector<kestrine::dao::Value>& params) {
  keep_sql(std::string(sql));
  return db.OpenRecordset(sql, kestrine::dao::RecordsetType::Dynaset, params);
}

int field_index(kestrine::dao::Recordset& rs, std::string_view name) {
  for (int i = 0; i < rs.FieldCount(); ++i)
    if (kestrine::base::equal_ignoring_ascii_case(rs.Fields(i).name(), name)) return i;
  return -1;
}

}  // namespace orvex::db

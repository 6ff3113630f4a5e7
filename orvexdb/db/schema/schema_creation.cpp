#include "db/schema/schema_creation.h"

#include "db/db_helpers.h"
#include "db/schema/inversion_tables.h"
#include "db/schema/main_tables.h"

#include "dao/layer_state.h"
#include "errors/error_report.h"

#include <exception>
#include <string>

namespace orvex::db {
namespace {

void append_to_list(SurveyDatabase& survey, std::string_view name) {
  survey.table_list.resize(static_cast<std::size_t>(survey.table_count) + 1);
  survey.table_list.emplace_back(name);
  ++survey.table_count;
}

void drop_last_listed(SurveyDatabase& survey, std::string_view name) {
  if (survey.table_count > 0 &&
      survey.table_list[static_cast<std::size_t>(survey.table_count)] == name) {
    survey.table_list.pop_back();
    --survey.table_count;
  }
}

// Makes one table with its index and rows. The transaction keeps a failed step from
// leaving a listed table without its index or default rows.
void create_table(SurveyDatabase& survey, const TableDefinition& table,
                  const std::function<void()>& fill) {
  kestrine::dao::Database& db = survey.database;
  try {
    kestrine::dao::Transaction transaction(db);
    if (table.name == "Audit Table") {
      create_audit_table(survey);
    } else {
      execute_kept(db, create_table_sql(table));
      append_to_list(survey, table.name);
    }
    if (!table.index_sql.empty()) execute_kept(db, table.index_sql);
    if (fill) fill();
    transaction.commit();
  } catch (...) {
    drop_last_listed(survey, table.name);
    throw;
  }
}

void report_failure(SurveyDatabase& survey, int32_t& status, const std::exception& error) {
  kestrine::errors::show_error("An error occured while creating the database: ", error);
  if (survey.open) {
    close_audit_recordset(survey);
    survey.database.Close();
    survey.open = false;
  }
  status = -1;
}

bool listed(const SurveyDatabase& survey, std::string_view name) {
  return name_in_list(name, survey.table_count, survey.table_list) != 0;
}

}  // namespace

void create_db_tables(int16_t mode, SurveyDatabase& survey, int32_t& status,
                      const DefaultWindowsLoader& load_default_windows) {
  try {
    for (const TableDefinition& table : main_tables()) {
      survey.stage = table.stage;
      if (listed(survey, table.name)) continue;
      if (table.name == "Database Display Settings" && mode == 1) continue;
      create_table(survey, table, [&] {
        add_default_rows(survey.database, table.name);
        const DefaultWindowsLoader& loader =
            load_default_windows ? load_default_windows : default_window_sets_loader();
        if (table.name == "Output Time Windows" && mode == 0 && loader)
          add_default_window_sets(survey.database, loader);
      });
    }
  } catch (const std::exception& e) {
    report_failure(survey, status, e);
    return;
  }
  create_db_inversion_tables(mode, survey, status);
}

void create_db_inversion_tables(int16_t /*mode*/, SurveyDatabase& survey, int32_t& status) {
  try {
    for (const TableDefinition& table : inversion_tables()) {
      survey.stage = table.stage;
      if (listed(survey, table.name)) continue;
      create_table(survey, table, {});
    }
  } catch (const std::exception& e) {
    report_failure(survey, status, e);
  }
}

}  // namespace orvex::db

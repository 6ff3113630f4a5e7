#include "dbmaint/upgrade/upgrade_steps.h"

#include "db/db_helpers.h"

#include "dao/layer_state.h"
#include "text/text_basics.h"

#include <string>

namespace orvex::dbmaint {

bool column_missing(kestrine::dao::Database& db, std::string_view table, std::string_view column) {
  return db::field_exists(db, table, column) != 0;
}

namespace {

kestrine::dao::TableDef& table_definition(kestrine::dao::Database& db, std::string_view table) {
  kestrine::dao::TableDefs& defs = db.GetTableDefs();
  const auto find = [&]() -> kestrine::dao::TableDef* {
    for (int i = 0; i < defs.Count(); ++i)
      if (kestrine::text::trim(defs[i].Name()) == table) return &defs[i];
    return nullptr;
  };
  if (kestrine::dao::TableDef* def = find()) return *def;
  defs.Refresh();
  if (kestrine::dao::TableDef* def = find()) return *def;
  kestrine::dao::raise(kestrine::dao::err::InputTableNotFound,
                       "Could not find the input table or query '" + std::string(table) + "'.");
}

}  // namespace

void append_columns(kestrine::dao::Database& db, std::string_view table,
                    const std::vector<NewColumn>& columns) {
  kestrine::dao::TableDef& def = table_definition(db, table);
  kestrine::dao::FieldDefs fields = def.Fields();
  for (const NewColumn& c : columns)
    fields.Append(kestrine::dao::TableDef::CreateField(std::string(c.name), c.type, c.size));
}

void execute_bound(kestrine::dao::Database& db, std::string_view sql,
                   const std::vector<kestrine::dao::Value>& params) {
  kestrine::dao::layer_state().current_sql = std::string(sql);
  db.Execute(sql, params);
}

bool run_column_step(kestrine::dao::Database& db, std::string_view table, const ColumnStep& step) {
  if (!column_missing(db, table, step.trigger)) return false;
  UpgradeTransaction transaction(db);
  append_columns(db, table, step.columns);
  for (std::string_view sql : step.statements) db::execute_kept(db, sql);
  if (step.then) step.then(db);
  transaction.commit();
  return true;
}

bool run_altered_column_step(kestrine::dao::Database& db, std::string_view table,
                             std::string_view column, std::string_view type,
                             std::string_view fill) {
  if (!column_missing(db, table, column)) return false;
  db::alter_table_column(1, db, table, column, type, fill);
  return true;
}

}  // namespace orvex::dbmaint

#include "processing/window_sets/default_window_sets.h"

#include "db/db_helpers.h"
#include "dao/layer_state.h"
#include "db/schema/default_window_sets_hook.h"
#include "db/schema/main_tables.h"
#include "processing/window_sets/window_file.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace orvex::processing {

namespace {

const db::TableDefinition& windows_table_definition() {
  const auto tables = db::main_tables();
  const auto found = std::ranges::find_if(
      tables, [](const db::TableDefinition& t) { return t.name == "Output Time Windows"; });
  if (found == tables.end()) throw std::logic_error("no [Output Time Windows] definition");
  return *found;
}

}  // namespace

void load_new_database_window_sets(kestrine::dao::Recordset& table) {
  load_default_time_windows(table);
}

void install_default_window_sets() {
  db::install_default_window_sets_loader(load_new_database_window_sets);
}

void create_output_time_windows_table(kestrine::dao::Database& database, int16_t mode) {
  const db::TableDefinition& table = windows_table_definition();
  kestrine::dao::Transaction transaction(database);
  db::execute_kept(database, db::create_table_sql(table));
  db::execute_kept(database, std::string(table.index_sql));
  if (mode == 0) db::add_default_window_sets(database, load_new_database_window_sets);
  transaction.commit();
}

}  // namespace orvex::processing

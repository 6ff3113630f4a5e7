#include "db/schema/table_definition.h"

namespace orvex::db {

std::string create_table_sql(const TableDefinition& table) {
  std::string sql = "CREATE TABLE [" + std::string(table.name) + "] (";
  bool first = true;
  for (const ColumnDefinition& c : table.columns) {
    if (!first) sql += ',';
    sql.append(c.name).append(" ").append(c.type);
    first = false;
  }
  return sql + ")";
}

}  // namespace orvex::db

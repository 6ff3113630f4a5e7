// How the survey database's tables are defined: columns with the type words the file
// expects, an optional primary index statement and the stage number shown while the
// table is being made.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orvex::db {

struct ColumnDefinition {
  std::string_view name;
  std::string_view type;  // e.g. "DOUBLE", "Text(32)", "COUNTER"
};

struct TableDefinition {
  std::string_view name;
  int stage = 0;
  std::span<const ColumnDefinition> columns;
  std::string_view index_sql;  // empty: the table has no index
};

// "CREATE TABLE [name] (col type,col type,...)".
std::string create_table_sql(const TableDefinition& table);

}  // namespace orvex::db

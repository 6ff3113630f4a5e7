// The main tables of the survey database in creation order (stages 0 to 10), with the
// default rows of those that have them.
#pragma once

#include "db/schema/table_definition.h"

#include "dao/dao.h"

#include <span>
#include <string_view>

namespace orvex::db {

std::span<const TableDefinition> main_tables();

// Adds the default rows of a newly made table through a dynaset on it; a table without
// default rows gets nothing.
void add_default_rows(kestrine::dao::Database& db, std::string_view table);

}  // namespace orvex::db

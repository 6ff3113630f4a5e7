// The EM inversion tables of the survey database in creation order (stages 0 to 5).
#pragma once

#include "db/schema/table_definition.h"

#include <span>

namespace orvex::db {

std::span<const TableDefinition> inversion_tables();

}  // namespace orvex::db

// The columns of [Readings Data Table] in creation order, with their type words.
#pragma once

#include "db/schema/table_definition.h"

#include <span>

namespace orvex::db {

std::span<const ColumnDefinition> readings_table_columns();

}  // namespace orvex::db

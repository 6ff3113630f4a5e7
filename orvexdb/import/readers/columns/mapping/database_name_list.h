// The database names a column can be given in the data definitions dialog, in the list's
// order, each with the field code it carries. The codes are those the alias table gives
// the same names, so a name handed back to the mapping means what the list showed.
#pragma once

#include "import/readers/columns/mapping/column_mapping.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

struct DatabaseNameEntry {
  std::string text;
  ColumnFieldCode code = 0;
};

// The list for time-domain data (data type 1) or frequency-domain data (any other type).
std::vector<DatabaseNameEntry> database_name_entries(int32_t data_type);

}  // namespace orvex::import

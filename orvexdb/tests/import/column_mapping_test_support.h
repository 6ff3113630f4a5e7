// Column names handed to the mapping as a header or a database would, and the codes that
// come back, column by column.
#pragma once

#include "import/import_state.h"

#include <string>
#include <vector>

namespace orvex::import::testing {

inline void set_column_names(const std::vector<std::string>& names) {
  ColumnMapping& m = import_state().column_mapping;
  m.column_count = static_cast<int32_t>(names.size());
  for (size_t i = 0; i < names.size(); ++i) m.column_names[i + 1] = names[i];
}

// Names that no alias holds, to make up the five columns a mapping needs.
inline std::vector<std::string> padded(std::vector<std::string> names, size_t count = 5) {
  for (size_t i = names.size(); i < count; ++i) names.push_back("FILL" + std::to_string(i + 1));
  return names;
}

inline std::vector<ColumnFieldCode> mapped_codes() {
  const ColumnMapping& m = import_state().column_mapping;
  return {m.column_field_code.begin() + 1, m.column_field_code.begin() + 1 + m.column_count};
}

inline int32_t column_of(ColumnFieldCode code) {
  return import_state().column_mapping.field_code_column[code];
}

}  // namespace orvex::import::testing

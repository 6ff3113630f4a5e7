#include "import/readers/columns/mapping/user_column_definitions.h"

#include "import/import_state.h"

#include "prompt/prompt.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvex::import {

int32_t named_column_count() { return import_state().column_mapping.column_count; }

void seed_user_definitions() {
  ImportState& s = import_state();
  UserColumnDefinitions& user = s.user_columns;
  if (user.user_name_count > 0) return;
  const ColumnMapping& m = s.column_mapping;
  const int32_t count = std::clamp(m.column_count, 0, kColumnSlots);
  user.user_name_count = count;
  for (int32_t i = 1; i <= kColumnSlots; ++i) {
    user.user_field_code[i] = i <= count ? m.column_field_code[i] : 0;
    user.user_scale[i] = i <= count ? m.column_scale[i] : 1.0f;
  }
}

void check_data_names(int32_t& status) {
  ImportState& s = import_state();
  ColumnMapping& m = s.column_mapping;
  const UserColumnDefinitions& user = s.user_columns;
  const int32_t count = std::clamp(m.column_count, 0, kColumnSlots);
  // By code, the column the user gave it.
  std::vector<int32_t> column_of_code(kColumnSlots + 1, 0);
  int32_t named = 0;
  for (int32_t i = 1; i <= count; ++i) {
    const ColumnFieldCode c = user.user_field_code[i];
    // No field has a code beyond the table; such a column is ignored like code 0.
    if (c <= 0 || c > kColumnSlots) continue;
    if (column_of_code[c] != 0) {
      kestrine::prompt::message_box(
          "The column number " + std::to_string(i) +
          " has been associated with a database name which has already been defined");
      status = -1;
      return;
    }
    column_of_code[c] = i;
    ++named;
  }
  if (named == 0) {
    kestrine::prompt::message_box("No data names have been defined");
    status = -1;
    return;
  }
  // Columns past the count are cleared, so the mapping stays the exact inverse of the
  // table by code over every entry.
  for (int32_t i = 1; i <= kColumnSlots; ++i) {
    const ColumnFieldCode c = i <= count ? user.user_field_code[i] : 0;
    m.column_field_code[i] = c > 0 && c <= kColumnSlots ? c : 0;
    if (i <= count) m.column_scale[i] = user.user_scale[i];
  }
  m.field_code_column = std::move(column_of_code);
}

}  // namespace orvex::import

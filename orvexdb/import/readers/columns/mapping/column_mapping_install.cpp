#include "import/readers/columns/mapping/column_mapping_install.h"

#include "import/readers/columns/mapping/column_name_mapping.h"
#include "import/readers/columns/mapping/required_columns_check.h"
#include "import/readers/columns/mapping/user_column_definitions.h"

namespace orvex::import {

ColumnMappingCalls column_mapping_calls() {
  return {.map_column_names =
              [](int32_t line_direction, int32_t range_from_columns, int16_t use_name_lookup,
                 int32_t& status) {
                return map_column_names(line_direction, range_from_columns != 0,
                                        use_name_lookup != 0, status);
              },
          .check_data_names = check_data_names,
          .check_required_columns = check_required_columns};
}

}  // namespace orvex::import

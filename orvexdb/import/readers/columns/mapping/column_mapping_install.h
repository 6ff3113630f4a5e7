// The column mapping and its checks as a column file's header scan and a Geosoft
// database's read call them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::import {

// Each returns an error text, empty when good. Tests pass stand-ins.
struct ColumnMappingCalls {
  std::function<std::string(int32_t line_direction, int32_t flag, int16_t use_name_lookup,
                            int32_t& status)>
      map_column_names;
  std::function<void(int32_t& status)> check_data_names;
  std::function<std::string(int32_t& status)> check_required_columns;
};

// The program's: map_column_names, check_data_names and check_required_columns.
ColumnMappingCalls column_mapping_calls();

}  // namespace orvex::import

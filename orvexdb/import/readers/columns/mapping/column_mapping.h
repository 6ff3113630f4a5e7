// The program-wide mapping from the input columns of the file being imported to the
// fields of a reading (by their column field codes), and the user's own column
// definitions that the data definitions dialog edits. The per-column arrays run from 1
// (index 0 unused) to kColumnSlots; a header yields at most kHeaderColumns names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

// The field of a reading a column supplies; 0: the column is ignored.
using ColumnFieldCode = int32_t;

inline constexpr int32_t kColumnSlots = 2560;
inline constexpr int32_t kHeaderColumns = 256;

struct ColumnMapping {
  int32_t column_count = 0;
  std::vector<std::string> column_names = std::vector<std::string>(kColumnSlots + 1);
  // The texts of the row being decoded; after the header scan, its first data row.
  std::vector<std::string> column_samples = std::vector<std::string>(kColumnSlots + 1);
  std::vector<ColumnFieldCode> column_field_code =
      std::vector<ColumnFieldCode>(kColumnSlots + 1, 0);
  // By code: the column that supplies it; 0 = none.
  std::vector<int32_t> field_code_column = std::vector<int32_t>(kColumnSlots + 1, 0);
  std::vector<float> column_scale = std::vector<float>(kColumnSlots + 1, 1.0f);
  // Window numbers of decay window 1 and of the last decay window.
  int32_t first_window_number = 0;
  int32_t last_window_number = 0;
  // Plot point and n-level are mapped: the electrodes' positions come from them.
  bool plotpoint_geometry = false;

  // Some input column carries the code.
  bool mapped(ColumnFieldCode code) const {
    return code >= 0 && code <= kColumnSlots && field_code_column[std::size_t(code)] > 0;
  }
};

struct UserColumnDefinitions {
  int32_t user_name_count = 0;
  std::vector<std::string> user_database_name = std::vector<std::string>(kColumnSlots + 1);
  std::vector<ColumnFieldCode> user_field_code = std::vector<ColumnFieldCode>(kColumnSlots + 1, 0);
  std::vector<float> user_scale = std::vector<float>(kColumnSlots + 1, 1.0f);
};

}  // namespace orvex::import

// The grid format codes held in IHDR slot FORMAT, named from the format table, and the
// display name and file filter of each.
#pragma once

#include <cstdint>
#include <string_view>

#include "gridio/grid_format_table.h"

namespace qel {

enum GridFormat : int32_t {
  GRID_FORMAT_NONE = 0,
#define QEL_GRID_FORMAT_CODE(name, code, driver) name = code,
  QEL_GRID_FORMATS(QEL_GRID_FORMAT_CODE)
#undef QEL_GRID_FORMAT_CODE
};

struct GridFormatInfo {
  int32_t code;
  std::string_view name;    // as shown to users
  std::string_view filter;  // file-dialog patterns joined by ";"
};

#define QEL_GRID_FORMAT_ONE(name, code, driver) +1
constexpr int32_t NUM_GRID_FORMATS = 0 QEL_GRID_FORMATS(QEL_GRID_FORMAT_ONE);
#undef QEL_GRID_FORMAT_ONE

// The entry of a format code; nullptr for codes no format has.
const GridFormatInfo* find_grid_format(int32_t code);

// True for the multi-band image formats, read through the row routines; the
// whole-grid routines refuse them.
bool is_image_format(int32_t code);

}  // namespace qel

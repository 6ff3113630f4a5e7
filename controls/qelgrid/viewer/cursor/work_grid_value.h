// The value under the cursor, read from the viewer's work grid: a 512-byte header, then
// the rows of little-endian Singles, each IHDR(8) values long. Positions are 64-bit, so
// every cell of a work grid beyond 2 GiB reads its own value.
#pragma once

#include "qelgrid/viewer/display/read_increment.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qelgrid::viewer {

// Values at or below this are nulls.
inline constexpr float work_grid_null = -1.0e30f;

// The picture is an image (formats 4 to 6, or a three-band byte grid of format 1): it has
// no values to show.
bool shows_image_without_values(const GridIntegerHeader& ih);

// Column from the west and row as stored (from the top when the storage sense is -2, else
// from the bottom), both counted from 0.
struct WorkGridCell {
  int64_t column = 0, row = 0;
};

// The cell holding the grid point; none for a point a cell or more outside the grid, or
// a grid without cells.
std::optional<WorkGridCell> work_grid_cell(const GridIntegerHeader& ih, const GridRealHeader& dh,
                                           double x, double y);

// Byte offset (from 0) of a cell's value.
int64_t work_grid_value_offset(int32_t columns, const WorkGridCell& cell);

// The cell's value, the file opened for this one read; none when it cannot be read.
std::optional<float> read_work_grid_value(const std::string& path, int32_t columns,
                                          const WorkGridCell& cell);

}  // namespace qelgrid::viewer

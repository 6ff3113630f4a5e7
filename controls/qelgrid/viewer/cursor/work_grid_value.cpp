#include "qelgrid/viewer/cursor/work_grid_value.h"

#include "base/byte_order.h"
#include "debuglog/ignore_failure.h"

#include <cmath>
#include <fstream>

namespace qelgrid::viewer {

namespace {
constexpr int64_t kHeaderBytes = 512;
constexpr int64_t kValueBytes = 4;

// The whole number toward zero of a cell position; none beyond [0, count).
std::optional<int64_t> index_within(double position, int32_t count) {
  if (!std::isfinite(position)) return std::nullopt;
  const double index = std::trunc(position);
  if (index < 0 || index >= count) return std::nullopt;
  return static_cast<int64_t>(index);
}
}  // namespace

bool shows_image_without_values(const GridIntegerHeader& ih) {
  const int32_t format = ih[0];
  return format == 4 || format == 5 || format == 6 || (format == 1 && ih[4] == 3 && ih[1] >= 3);
}

std::optional<WorkGridCell> work_grid_cell(const GridIntegerHeader& ih, const GridRealHeader& dh,
                                           double x, double y) {
  const double dx = dh[4], dy = dh[5];
  if (!(dx > 0) || !(dy > 0)) return std::nullopt;
  const double column = (x - (dh[0] - dx / 2)) / dx;
  const double row = ih[5] == -2 ? (dy / 2 + dh[3] - y) / dy : (y - (dh[2] - dy / 2)) / dy;
  const std::optional<int64_t> c = index_within(column, ih[7]);
  const std::optional<int64_t> r = index_within(row, ih[8]);
  if (!c || !r) return std::nullopt;
  return WorkGridCell{*c, *r};
}

int64_t work_grid_value_offset(int32_t columns, const WorkGridCell& cell) {
  return kHeaderBytes + (cell.row * columns + cell.column) * kValueBytes;
}

std::optional<float> read_work_grid_value(const std::string& path, int32_t columns,
                                          const WorkGridCell& cell) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    kestrine::debuglog::note_ignored_failure("the value under the cursor keeps its last reading",
                                             "the work grid cannot be opened");
    return std::nullopt;
  }
  file.seekg(static_cast<std::streamoff>(work_grid_value_offset(columns, cell)));
  unsigned char bytes[kValueBytes] = {};
  if (!file.read(reinterpret_cast<char*>(bytes), kValueBytes)) {
    kestrine::debuglog::note_ignored_failure("the value under the cursor keeps its last reading",
                                             "the work grid ends before the cell");
    return std::nullopt;
  }
  return kestrine::base::load_little_endian<float>(bytes);
}

}  // namespace qelgrid::viewer

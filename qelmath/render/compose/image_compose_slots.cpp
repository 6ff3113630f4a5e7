#include "render/compose/image_compose_slots.h"

#include <algorithm>

namespace qel::render {

bool ComposeSlot::open(bool with_sun) {
  const int64_t cells = static_cast<int64_t>(cols) * rows;
  if (cols < 1 || rows < 1) return false;
  if (!grid_file.open(to_path(grid), ByteFile::Mode::Read) || grid_file.size() < 512 + 4 * cells)
    return false;
  if (with_sun && (sun.empty() || !sun_file.open(to_path(sun), ByteFile::Mode::Read) ||
                   sun_file.size() < 512 + 4 * cells))
    return false;
  values.assign(static_cast<size_t>(cols), DUMMY_R4);
  xs.assign(static_cast<size_t>(cols), 0);
  ys.assign(static_cast<size_t>(cols), 0);
  return true;
}

void ComposeSlot::read_values(int32_t row) {
  const int64_t at = 512 + 4 * static_cast<int64_t>(cols) * (row - 1);
  if (!grid_file.read_at(at, values.data(), values.size() * 4))
    std::fill(values.begin(), values.end(), DUMMY_R4);
}

bool ComposeSlot::read_slopes(int32_t row) {
  const int64_t at = 512 + 4 * static_cast<int64_t>(cols) * (row - 1);
  const bool ok = sun_file.read_at(at, xs.data(), xs.size() * 2) &&
                  sun_file.read_at(at + 2 * cols, ys.data(), ys.size() * 2);
  if (!ok) std::fill(xs.begin(), xs.end(), int16_t{0});
  return ok;
}

}  // namespace qel::render

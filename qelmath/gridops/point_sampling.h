// Pieces shared by the routines that sample a grid at points: the extent test, cell
// indices that stay in range whatever the coordinates, and opening a grid file that
// must hold the data its header announces.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "common/byte_file.h"

namespace qel::points {

// The grid covers its outer nodes plus half a cell on every side, bounds included.
inline bool inside_extent(double x, double y, double x0, double x1, double y0, double y1, double dx,
                          double dy) {
  return x0 - dx / 2 <= x && x <= x1 + dx / 2 && y0 - dy / 2 <= y && y <= y1 + dy / 2;
}

// trunc(v) limited to lo..hi; a non-finite v (zero or broken cell size) gives lo, so an
// index is never formed from a value that does not fit an integer.
inline int32_t limited_trunc(double v, int32_t lo, int32_t hi) {
  if (std::isnan(v)) return lo;
  const double t = std::trunc(v);
  if (t <= lo) return lo;
  if (t >= hi) return hi;
  return static_cast<int32_t>(t);
}

// Opens a grid file for reading only; false when it is missing, unreadable or holds
// fewer than `needed_bytes` bytes.
inline bool open_grid_input(ByteFile& file, const std::filesystem::path& path,
                            int64_t needed_bytes) {
  if (!file.open(path, ByteFile::Mode::Read)) return false;
  if (file.size() < needed_bytes) {
    file.close();
    return false;
  }
  return true;
}

}  // namespace qel::points

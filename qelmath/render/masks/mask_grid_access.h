// What the in-place grid masks share: opening a grid after checking that its own header
// describes the 4-byte cells the caller's records promise, the cell geometry of the
// records, and the dummy test against the header's dummy value.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "common/byte_file.h"
#include "common/grid_header.h"

namespace qel::render {

// Opens a grid for the masks (Update to rewrite it in place, Read for a mask grid) and
// checks its own 512-byte header: 4-byte elements and exactly IHDR 8 x 9 cells, all
// present in the file. A grid of other cells or compressed storage would otherwise be
// overwritten as if it held 4-byte reals. False when the file fails any of this.
bool open_mask_grid(const std::filesystem::path& path, ByteFile::Mode mode, const Ihdr& ih,
                    ByteFile& file);

// Byte offset (0-based) of storage row i (0-based) of an NX-column grid of 4-byte cells.
inline int64_t mask_row_offset(int32_t nx, int64_t i) { return 512 + i * nx * 4; }

// x of column j and y of storage row i (both 0-based): the first stored row is the south
// row when the storage sense is 1 and the north row otherwise.
inline double mask_cell_x(const Dhdr& dh, int32_t j) { return dh[dh::X0] + dh[dh::DX] * j; }
inline double mask_row_y(const Ihdr& ih, const Dhdr& dh, int32_t ny, int32_t i) {
  return ih[ih::SENSE] == 1 ? dh[dh::Y0] + dh[dh::DY] * i : dh[dh::Y0] + dh[dh::DY] * (ny - 1 - i);
}

// Distance to the header's dummy value, compared with twice the single-precision spacing
// at its magnitude. Non-finite values count as dummies: the masks never change them.
class DummyBand {
 public:
  explicit DummyBand(double dummy);
  double dummy() const { return dummy_; }
  // Within the band (inclusive): the polygon masks' test.
  bool within(float v) const {
    return !std::isfinite(v) || std::fabs(static_cast<double>(v) - dummy_) <= tolerance_;
  }
  // Strictly inside or strictly outside the band: the tests of the grid masks.
  bool strictly_dummy(float v) const {
    return !std::isfinite(v) || std::fabs(static_cast<double>(v) - dummy_) < tolerance_;
  }
  bool strictly_value(float v) const {
    return std::isfinite(v) && std::fabs(static_cast<double>(v) - dummy_) > tolerance_;
  }

 private:
  double dummy_, tolerance_;
};

}  // namespace qel::render

// Pieces shared by the routines that resample a Geosoft grid onto a new lattice (draping
// and the bilinear rotation): the input's nodes held whole in memory when the budget
// allows and read one by one from the file otherwise, the bilinear value between four
// nodes, and the output written row by row.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_output.h"

namespace qel::resample {

// The nodes of an input grid: 2-byte integers or 4-byte reals from byte 513, rows stored
// from the south when the storage sense is 1 and from the north otherwise.
class GridNodes {
 public:
  // Opens `path` read only. False when it cannot be opened, when the grid is smaller
  // than 2 x 2 nodes (the bilinear cell at the far edge needs one node before it), or
  // when the file is shorter than the data area these nodes need.
  bool open(const std::filesystem::path& path, int32_t es, int32_t sense, int32_t columns,
            int32_t rows);
  // Reads the whole data area when the work budget allows; otherwise every node is read
  // from the file when needed. Either way the values are the same.
  bool load();
  bool in_memory() const { return in_memory_; }

  int32_t columns() const { return nc_; }
  int32_t rows() const { return nr_; }
  // Node value, 0-based, row 0 the southern row; a 16-bit -32767 gives -1.0E32.
  float node(int32_t column, int32_t row) const;

 private:
  mutable ByteFile file_;
  int32_t es_ = 4, sense_ = 1, nc_ = 0, nr_ = 0;
  bool in_memory_ = false;
  std::unique_ptr<float[]> values4_;
  std::unique_ptr<int16_t[]> values2_;
};

// The value at (u, v) in node units (node (0, 0) at the origin): the four nodes round it
// weighted bilinearly. Outside the nodes (after truncation toward zero) the dummy; a
// dummy at the node (trunc u, trunc v) is returned as it stands, and so is the node's
// value when the point lies exactly on it. At the last column or
// row the cell one back is used, so points up to one cell beyond the outer nodes are
// extrapolated. One missing corner is made up from the plane through the other three;
// two or more give the dummy.
float bilinear_value(const GridNodes& nodes, double u, double v);

// A value as a 16-bit cell: the dummy -32767 below -32767, 32766 above it, otherwise
// truncated toward zero.
int16_t short_cell(float v);

// A new grid written row by row at the positions its storage order gives, with the
// pause after each row. Created empty (an earlier, longer file is truncated) and removed
// again unless finish() is reached.
class RowWriter {
 public:
  bool create(const std::filesystem::path& path, const geosoft::Header& header);
  // Row `row` (0-based, row 0 the southern row) of `ne` values, stored as the header's
  // element type.
  bool write_row(int32_t row, std::span<const float> values);
  bool finish();

 private:
  NewGridFile out_;
  geosoft::Header header_;
  std::unique_ptr<int16_t[]> shorts_;
};

}  // namespace qel::resample

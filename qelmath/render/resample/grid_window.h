// What grid subsets and resampling share: choosing the block of cells from a window in
// map coordinates (or from the extent of the valid data), reading rows of the input
// work grid, and the header and statistics of the grid they write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "common/byte_file.h"
#include "common/grid_header.h"

namespace qel::render {

// Window limits in map coordinates; on an axis without a window the extent of the
// valid data is handed back in them.
struct GridWindow {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Block of cells, 1-based and inclusive: columns from the west, rows from the south.
struct GridBlock {
  int32_t c1 = 0, c2 = 0, r1 = 0, r2 = 0;
  int32_t columns() const { return c2 - c1 + 1; }
  int32_t rows() const { return r2 - r1 + 1; }
};

// An input work grid of 4-byte reals read row by row: NC x NR cells from byte 513, the
// north row first when the storage sense is -2 and the south row first otherwise.
struct WorkGridInput {
  ByteFile file;
  int32_t nc = 0, nr = 0;
  int32_t sense = 1;

  // Opens the file read-only; false when it is missing or holds fewer cells than
  // NC x NR after its header.
  bool open(const std::filesystem::path& path, int32_t columns, int32_t rows,
            int32_t storage_sense);
  // Row r (1-based, 1 = south row) whole into `row` (NC values).
  bool read_row(int32_t r, std::span<float> row);
};

// Chooses the block (window, or scan of the valid data on an axis without one) and
// returns the limits found on a scanned axis in `w`. 0, or -1 when the block is smaller
// than 5 x 5 cells or the input cannot be read.
int32_t select_block(WorkGridInput& in, const Dhdr& dh, GridWindow& w, GridBlock& block);

// Storage row (0-based) of output row r (1-based from the south) of an NV-row grid.
inline int64_t stored_row(int32_t sense, int32_t nv, int32_t r) {
  return sense == -2 ? int64_t{nv} - r : int64_t{r} - 1;
}

// The header of a written grid: ES 4, SF 2, the sizes and georeference given, KX as
// given (not normalised, so the row order it names stays that of the rows written),
// statistics still unknown.
bool write_output_header(ByteFile& out, int32_t ne, int32_t nv, int32_t kx, double de, double dv,
                         double x0, double y0);

// Count, least and greatest of the values written that are not the dummy.
class OutputStatistics {
 public:
  explicit OutputStatistics(double dummy);
  void add(std::span<const float> values);
  // Writes NVPTS, ZMIN and ZMAX (bytes 157-168) when any value was counted; a block of
  // equal values has statistics too.
  bool write(ByteFile& out) const;
  int32_t count() const { return count_; }

 private:
  double dummy_, tolerance_;
  int32_t count_ = 0;
  float min_ = 0, max_ = 0;
};

}  // namespace qel::render

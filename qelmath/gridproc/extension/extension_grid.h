// The grid being extended: whole in memory, or living in the output file with one row
// held at a time (when memory for the whole grid cannot be had). Rows are in file order,
// each `nex` single-precision values, from byte 513 of the output file.
#pragma once

#include <cstdint>
#include <span>

#include "common/byte_file.h"

namespace qel::gridproc {

class ExtensionGrid {
 public:
  // In memory: `cells` holds nex x nvx values. Streamed: `cells` is one row buffer and
  // the rows live in `file`.
  ExtensionGrid(bool in_memory, std::span<float> cells, ByteFile* file, int32_t nex, int32_t nvx)
      : in_memory_(in_memory), cells_(cells), file_(file), nex_(nex), nvx_(nvx) {}

  bool in_memory() const { return in_memory_; }
  int32_t columns() const { return nex_; }
  int32_t rows() const { return nvx_; }
  // The whole grid in memory, or the one row buffer of the streamed form.
  std::span<float> cells() const { return cells_; }

  // Copies row r into `to`; false on a read failure.
  bool load(int32_t r, std::span<float> to) const;
  // Row r for changing in place: the grid's own row in memory, else the row buffer
  // filled from `from` (the caller's copy of the row's current values).
  std::span<float> edit(int32_t r, std::span<const float> from);
  // Ends an edit: the streamed form writes the row buffer back when it changed.
  bool commit(int32_t r, bool changed);
  // The whole grid in memory, written from byte 513.
  bool write_all() const;

 private:
  bool in_memory_;
  std::span<float> cells_;
  ByteFile* file_;
  int32_t nex_;
  int32_t nvx_;
};

// Byte offset (0-based) of row r (file order, 0-based) of a grid of nex 4-byte values.
int64_t row_offset(int32_t nex, int32_t r);

}  // namespace qel::gridproc

// What contouring learns from one read of the grid: horizontal runs of valid cells per
// cell row (with their value ranges), vertical runs per cell column, the value range
// and the value tolerance of the level passes. Rows are numbered in processing order
// 1 to NR, columns 1 to NC west to east; cell (c, r) lies between grid columns c, c + 1
// and grid rows r, r + 1.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/byte_file.h"

namespace qel::gridproc {

struct CellRun {
  int32_t line = 0;             // cell row of a row run, cell column of a column run
  int32_t first = 0, last = 0;  // first and last cell column (row) of the run
  bool operator==(const CellRun&) const = default;
};

struct RunRange {
  float lo = 0.0f, hi = 0.0f;
};

// A table that starts with room for 32769 entries and grows by 16384 at a time, keeping
// its content: the shape the run tables of contouring have always had.
template <typename T>
class RunTable {
 public:
  static constexpr size_t INITIAL = 32769;
  static constexpr size_t STEP = 16384;
  RunTable() { items_.reserve(INITIAL); }
  void push(const T& v) {
    if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() + STEP);
    items_.push_back(v);
  }
  size_t size() const { return items_.size(); }
  size_t capacity() const { return items_.capacity(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T> items_;
};

// First and last 1-based position of a column's runs, (0, -1) for none.
struct ColumnSpan {
  int32_t first = 0, last = -1;
};

struct ContourGrid {
  int32_t nc = 0, nr = 0, sense = 1;
  float dummy = 0.0f;
  RunTable<CellRun> row_runs;
  RunTable<RunRange> run_ranges;
  RunTable<CellRun> column_runs;
  std::vector<ColumnSpan> column_index;  // entry c - 1 for cell column c = 1 .. NC
  float zmin = 1.0E20f, zmax = -1.0E20f;
  float ztol = 0.0f;

  bool has_data() const { return zmin <= zmax; }
};

// A node holds a value when it is finite, above -1.0E30 and not the header's dummy.
bool contour_node_valid(float v, float dummy);

// Byte offset of processing row i (1-based): sense 1 stores the last processing row
// first.
int64_t contour_row_offset(int32_t sense, int32_t nc, int32_t nr, int32_t i);

// Reads the grid (4-byte reals from byte 513) row by row. False when a row cannot be read.
bool prepare_contour_grid(ByteFile& grid, ContourGrid& g);

// The spacing of single-precision numbers near the larger magnitude of the range.
float contour_tolerance(float zmin, float zmax);

}  // namespace qel::gridproc

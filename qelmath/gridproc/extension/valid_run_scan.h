// Where the valid cells of an input grid lie inside an output grid of the same or a
// larger size: runs of valid cells and gaps of dummy cells per row and column, and the
// class of every output cell (valid, interior hole, exterior). All indices are 0-based.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace qel::gridproc {

// A run or gap: its first and last column (or row). An emptied gap has first > last.
struct Span {
  int32_t first = -1;
  int32_t last = -1;
  bool empty() const { return first > last; }
};

// The positions in a run or gap list of one row's (column's) first and last entry.
struct IndexRange {
  int32_t first = -1;
  int32_t last = -1;
  bool none() const { return first < 0; }
};

// Values of CELL_CLASS left by the scan; the sweeps add countdowns of 2 and up.
constexpr int8_t CLASS_VALID = 0;
constexpr int8_t CLASS_HOLE = 1;
constexpr int8_t CLASS_EXTERIOR = -1;

struct RunScan {
  int32_t nex = 0;
  int32_t nvx = 0;
  std::vector<IndexRange> row_run_index, column_run_index;
  std::vector<Span> row_runs, column_runs;
  std::vector<IndexRange> row_gap_index, column_gap_index;
  std::vector<Span> row_gaps, column_gaps;
  std::vector<uint8_t> row_gap_exterior, column_gap_exterior;
  std::unique_ptr<int8_t[]> cell_class;  // nex x nvx, row after row

  // Box of the valid cells in output coordinates (nex-1, 0, nvx-1, 0 when there is none).
  int32_t min_column = 0, max_column = 0, min_row = 0, max_row = 0;
  int64_t valid_count = 0;
  int64_t dummy_count = 0;
  float zmin = 1.0E32f;
  float zmax = -1.0E32f;
  float mean = 0.0f;

  int8_t& cell(int32_t column, int32_t row) {
    return cell_class[static_cast<size_t>(row) * static_cast<size_t>(nex) +
                      static_cast<size_t>(column)];
  }
  int8_t cell(int32_t column, int32_t row) const {
    return cell_class[static_cast<size_t>(row) * static_cast<size_t>(nex) +
                      static_cast<size_t>(column)];
  }
};

// Fills `row` (ne values) with input row j (file order); false on a read failure.
using InputRowReader = std::function<bool(int32_t j, std::span<float> row)>;

struct ScanPlacement {
  int32_t ne = 0, nv = 0;      // input columns and rows
  int32_t nex = 0, nvx = 0;    // output columns and rows
  int32_t offx = 0, offy = 0;  // output column and row of input cell (0, 0)
};

enum class ScanStatus { Done, ReadFailed, NoMemory };

// Scans the input once and builds runs, gaps and cell classes. An input without a
// valid cell leaves the gap lists empty and every class 0.
ScanStatus scan_valid_runs(const ScanPlacement& at, const InputRowReader& read_row, RunScan& out);

// The gap of `index` in `gaps` that holds position `pos`; -1 when none does. For gap
// lists as the scan left them (none emptied).
int32_t gap_holding(const IndexRange& index, const std::vector<Span>& gaps, int32_t pos);

}  // namespace qel::gridproc

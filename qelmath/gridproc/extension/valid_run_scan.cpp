#include "gridproc/extension/valid_run_scan.h"

#include <algorithm>

#include "common/work_memory.h"
#include "gridproc/cell_values.h"
#include "gridproc/extension/exterior_flood.h"

namespace qel::gridproc {

namespace {

// Appends the run of a cell at `pos` to a line whose runs end the list: a new run
// unless the line's last run reaches the cell before.
void extend_runs(std::vector<Span>& runs, IndexRange& index, int32_t pos) {
  if (!index.none() && runs[static_cast<size_t>(index.last)].last == pos - 1) {
    runs[static_cast<size_t>(index.last)].last = pos;
    return;
  }
  runs.push_back({pos, pos});
  index.last = static_cast<int32_t>(runs.size()) - 1;
  if (index.first < 0) index.first = index.last;
}

}  // namespace

ScanStatus scan_valid_runs(const ScanPlacement& at, const InputRowReader& read_row, RunScan& out) {
  out = RunScan{};
  out.nex = at.nex;
  out.nvx = at.nvx;
  out.row_run_index.assign(static_cast<size_t>(at.nvx), IndexRange{});
  out.column_run_index.assign(static_cast<size_t>(at.nex), IndexRange{});
  out.row_runs.reserve(2 * static_cast<size_t>(at.nvx));
  out.min_column = at.nex - 1;
  out.max_column = 0;
  out.min_row = at.nvx - 1;
  out.max_row = 0;

  // Each column collects its vertical runs apart and the lists are joined once at the
  // end, so a new run never moves the runs of later columns.
  std::vector<std::vector<Span>> by_column(static_cast<size_t>(at.nex));
  std::vector<IndexRange> column_last(static_cast<size_t>(at.nex));
  std::vector<float> row(static_cast<size_t>(at.ne));
  double sum = 0.0;

  for (int32_t j = 0; j < at.nv; ++j) {
    if (!read_row(j, row)) return ScanStatus::ReadFailed;
    const int32_t r = j + at.offy;
    for (int32_t i = 0; i < at.ne; ++i) {
      const float v = row[static_cast<size_t>(i)];
      if (!is_valid(v)) {
        ++out.dummy_count;
        continue;
      }
      out.zmin = std::min(out.zmin, v);
      out.zmax = std::max(out.zmax, v);
      sum += v;
      ++out.valid_count;
      const int32_t c = i + at.offx;
      extend_runs(out.row_runs, out.row_run_index[static_cast<size_t>(r)], c);
      auto& column = by_column[static_cast<size_t>(c)];
      IndexRange& last = column_last[static_cast<size_t>(c)];
      extend_runs(column, last, r);
      out.min_column = std::min(out.min_column, c);
      out.max_column = std::max(out.max_column, c);
      out.min_row = std::min(out.min_row, r);
      out.max_row = std::max(out.max_row, r);
    }
  }
  if (out.valid_count > 0) {
    out.mean = static_cast<float>(sum / static_cast<double>(out.valid_count));
  }

  size_t total = 0;
  for (const auto& c : by_column) total += c.size();
  out.column_runs.reserve(total);
  for (int32_t c = 0; c < at.nex; ++c) {
    auto& runs = by_column[static_cast<size_t>(c)];
    if (runs.empty()) continue;
    IndexRange& index = out.column_run_index[static_cast<size_t>(c)];
    index.first = static_cast<int32_t>(out.column_runs.size());
    out.column_runs.insert(out.column_runs.end(), runs.begin(), runs.end());
    index.last = static_cast<int32_t>(out.column_runs.size()) - 1;
    std::vector<Span>().swap(runs);
  }

  const size_t cells = static_cast<size_t>(at.nex) * static_cast<size_t>(at.nvx);
  out.cell_class = try_alloc_work<int8_t>(cells);
  if (!out.cell_class) return ScanStatus::NoMemory;
  if (out.row_runs.empty()) return ScanStatus::Done;

  build_gaps(out);
  flood_exterior(out);
  return ScanStatus::Done;
}

int32_t gap_holding(const IndexRange& index, const std::vector<Span>& gaps, int32_t pos) {
  if (index.none()) return -1;
  const auto begin = gaps.begin() + index.first;
  const auto end = gaps.begin() + index.last + 1;
  const auto it =
      std::lower_bound(begin, end, pos, [](const Span& g, int32_t p) { return g.last < p; });
  if (it != end && it->first <= pos) return static_cast<int32_t>(it - gaps.begin());
  return -1;
}

}  // namespace qel::gridproc

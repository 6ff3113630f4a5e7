#include "gridproc/contours/contour_prep.h"

#include <algorithm>
#include <cmath>

#include "common/grid_header.h"

namespace qel::gridproc {

bool contour_node_valid(float v, float dummy) {
  return std::isfinite(v) && v > -1.0E30f && v != dummy;
}

int64_t contour_row_offset(int32_t sense, int32_t nc, int32_t nr, int32_t i) {
  const int64_t stored = sense == 1 ? int64_t{nr} - i : int64_t{i} - 1;
  return 512 + 4 * int64_t{nc} * stored;
}

float contour_tolerance(float zmin, float zmax) {
  // volatile keeps every sum in single precision, as the tolerance is defined.
  const float m = std::max({std::fabs(zmin), std::fabs(zmax), 1.0f});
  float e = 1.0f;
  for (;;) {
    volatile float sum = m + e;
    if (!(sum > m)) break;
    e *= 0.5f;
  }
  const float ztol = 2.0f * e;
  return ztol == 0.0f ? 1.0E-4f : ztol;
}

namespace {

// Two grid rows with border columns 0 and NC + 1.
struct RowPair {
  std::vector<float> upper, lower;  // processing rows i - 1 and i
};

bool read_row(ByteFile& file, const ContourGrid& g, int32_t i, std::vector<float>& row) {
  row.front() = row.back() = g.dummy;
  return file.read_at(contour_row_offset(g.sense, g.nc, g.nr, i), row.data() + 1,
                      static_cast<size_t>(g.nc) * sizeof(float));
}

void scan_pair(ContourGrid& g, const RowPair& p, int32_t cell_row, int32_t& mincol,
               int32_t& maxcol) {
  auto valid = [&](int32_t j) {
    return contour_node_valid(p.upper[static_cast<size_t>(j)], g.dummy) &&
           contour_node_valid(p.lower[static_cast<size_t>(j)], g.dummy);
  };
  int32_t j = 1;
  while (j <= g.nc) {
    if (!valid(j)) {
      ++j;
      continue;
    }
    const int32_t k = j;
    float lo = std::min(p.upper[static_cast<size_t>(j)], p.lower[static_cast<size_t>(j)]);
    float hi = std::max(p.upper[static_cast<size_t>(j)], p.lower[static_cast<size_t>(j)]);
    while (j + 1 <= g.nc && valid(j + 1)) {
      ++j;
      lo = std::min({lo, p.upper[static_cast<size_t>(j)], p.lower[static_cast<size_t>(j)]});
      hi = std::max({hi, p.upper[static_cast<size_t>(j)], p.lower[static_cast<size_t>(j)]});
    }
    const int32_t m = j;
    ++j;
    if (m == k) continue;  // a single column widens nothing
    g.zmin = std::min(g.zmin, lo);
    g.zmax = std::max(g.zmax, hi);
    if (m - k + 1 < 3) continue;  // one cell wide: no run, so no contour through it
    g.row_runs.push({cell_row, k, m - 1});
    g.run_ranges.push({lo, hi});
    mincol = std::min(mincol, k);
    maxcol = std::max(maxcol, m - 1);
  }
}

void build_column_runs(ContourGrid& g, int32_t mincol, int32_t maxcol) {
  g.column_index.assign(static_cast<size_t>(std::max(g.nc, 0)), ColumnSpan{});
  for (int32_t v = mincol; v <= maxcol; ++v) {
    bool open = false;
    CellRun current{v, 0, 0};
    const auto first = static_cast<int32_t>(g.column_runs.size()) + 1;
    for (const CellRun& run : g.row_runs) {
      if (run.first > v || run.last < v) continue;
      if (open && run.line == current.last + 1) {
        current.last = run.line;
        continue;
      }
      if (open) g.column_runs.push(current);
      current = {v, run.line, run.line};
      open = true;
    }
    if (!open) continue;
    g.column_runs.push(current);
    g.column_index[static_cast<size_t>(v - 1)] = {first,
                                                  static_cast<int32_t>(g.column_runs.size())};
  }
}

}  // namespace

bool prepare_contour_grid(ByteFile& file, ContourGrid& g) {
  g.zmin = 1.0E20f;
  g.zmax = -1.0E20f;
  g.column_index.assign(static_cast<size_t>(std::max(g.nc, 0)), ColumnSpan{});
  if (g.nc < 1 || g.nr < 1) return true;
  RowPair p;
  p.upper.assign(static_cast<size_t>(g.nc) + 2, g.dummy);
  p.lower = p.upper;
  if (!read_row(file, g, 1, p.lower)) return false;
  int32_t mincol = g.nc + 1, maxcol = 0;
  for (int32_t i = 2; i <= g.nr; ++i) {
    std::swap(p.upper, p.lower);
    if (!read_row(file, g, i, p.lower)) return false;
    scan_pair(g, p, i - 1, mincol, maxcol);
  }
  build_column_runs(g, mincol, maxcol);
  if (g.has_data()) {
    const float d = g.zmax - g.zmin;
    const float below = g.zmin - 0.001f;
    g.zmin = below - 0.01f * d;
    g.zmax = (0.01f * d + 0.001f) + g.zmax;
    g.ztol = contour_tolerance(g.zmin, g.zmax);
  }
  return true;
}

}  // namespace qel::gridproc

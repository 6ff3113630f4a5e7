#include "gridproc/extension/grid_extension_v1.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "base/angles.h"
#include "common/abi.h"
#include "common/grid_header.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "gridproc/cell_values.h"
#include "gridproc/extension/extension_grid.h"
#include "gridproc/extension/output_file.h"
#include "gridproc/extension/valid_run_scan.h"

namespace qel::gridproc {

namespace {

using Row = std::vector<float>;

geosoft::Header output_header(const ExtensionRequest& q, const RunScan& scan) {
  geosoft::Header h = placed_grid_header(q);
  h.zmin = scan.zmin;
  h.zmax = scan.zmax;
  h.zmed = DUMMY_R4;  // no median is computed
  h.zmean = scan.mean;
  return h;
}

// Cells further than npass outside the data's box take the mean before the passes.
bool mean_fill(ExtensionGrid& g, const RunScan& scan, int32_t npass, float zmean, Row& buffer) {
  const int64_t c_lo = int64_t{scan.min_column} - npass, c_hi = int64_t{scan.max_column} + npass;
  const int64_t r_lo = int64_t{scan.min_row} - npass, r_hi = int64_t{scan.max_row} + npass;
  const bool columns_outside = c_lo > 0 || c_hi < g.columns() - 1;
  for (int32_t r = 0; r < g.rows(); ++r) {
    const bool whole_row = r < r_lo || r > r_hi;
    if (!whole_row && !columns_outside) continue;
    if (!g.load(r, buffer)) return false;
    auto row = g.edit(r, buffer);
    bool changed = false;
    for (int32_t c = 0; c < g.columns(); ++c) {
      if (whole_row || c < c_lo || c > c_hi) {
        row[static_cast<size_t>(c)] = zmean;
        changed = true;
      }
    }
    if (!g.commit(r, changed)) return false;
  }
  return true;
}

// Plain mean of the valid 3 x 3 neighbours of a dummy cell that has at least one valid
// edge neighbour and one valid diagonal neighbour; false when it has not.
bool neighbour_mean(const Row& above, const Row& here, const Row& below, size_t i, float& value) {
  const size_t n = here.size();
  bool edge = false, diagonal = false;
  float sum = 0.0f;
  int32_t count = 0;
  const auto take = [&](float v, bool& kind) {
    if (!is_valid(v)) return;
    kind = true;
    sum += v;
    ++count;
  };
  for (const Row* line : {&above, &below}) {
    if (i > 0) take((*line)[i - 1], diagonal);
    take((*line)[i], edge);
    if (i + 1 < n) take((*line)[i + 1], diagonal);
  }
  if (i > 0) take(here[i - 1], edge);
  if (i + 1 < n) take(here[i + 1], edge);
  if (!edge || !diagonal) return false;
  value = sum / static_cast<float>(count);
  return true;
}

// One pass over the grid as it stood before the pass: the fills made, or -1 when a row
// could not be read or written.
int64_t averaging_pass(ExtensionGrid& g, Row& above, Row& here, Row& below) {
  const int32_t nvx = g.rows();
  std::fill(above.begin(), above.end(), DUMMY_R4);
  if (!g.load(0, here)) return -1;
  if (nvx > 1) {
    if (!g.load(1, below)) return -1;
  } else {
    std::fill(below.begin(), below.end(), DUMMY_R4);
  }
  int64_t fills = 0;
  for (int32_t r = 0; r < nvx; ++r) {
    auto row = g.edit(r, here);
    int64_t row_fills = 0;
    for (size_t i = 0; i < here.size(); ++i) {
      float v = 0.0f;
      if (is_open_dummy(here[i]) && neighbour_mean(above, here, below, i, v)) {
        row[i] = v;
        ++row_fills;
      }
    }
    if (!g.commit(r, row_fills > 0)) return -1;
    fills += row_fills;
    std::swap(above, here);
    std::swap(here, below);
    if (r + 2 < nvx) {
      if (!g.load(r + 2, below)) return -1;
    } else {
      std::fill(below.begin(), below.end(), DUMMY_R4);
    }
  }
  return fills;
}

// Clears every fill outside the data's row and column extents; the count cleared, or -1
// on a file failure.
int64_t clear_open_fills(ExtensionGrid& g, const RunScan& scan, Row& buffer) {
  int64_t cleared = 0;
  for (int32_t r = 0; r < g.rows(); ++r) {
    if (!g.load(r, buffer)) return -1;
    auto row = g.edit(r, buffer);
    bool changed = false;
    const auto clear_if_valid = [&](int32_t c) {
      float& v = row[static_cast<size_t>(c)];
      if (!is_valid(v)) return;
      v = DUMMY_R4;
      ++cleared;
      changed = true;
    };
    if (r < scan.min_row || r > scan.max_row) {
      for (int32_t c = 0; c < g.columns(); ++c) clear_if_valid(c);
    } else {
      for (int32_t c = 0; c < g.columns(); ++c) {
        if (c < scan.min_column || c > scan.max_column) clear_if_valid(c);
      }
      const IndexRange& runs = scan.row_run_index[static_cast<size_t>(r)];
      if (!runs.none()) {
        const int32_t first = scan.row_runs[static_cast<size_t>(runs.first)].first;
        const int32_t last = scan.row_runs[static_cast<size_t>(runs.last)].last;
        for (int32_t c = 0; c < g.columns(); ++c) {
          if (c < first || c > last) clear_if_valid(c);
        }
      }
      for (int32_t c = scan.min_column; c <= scan.max_column; ++c) {
        const IndexRange& column = scan.column_run_index[static_cast<size_t>(c)];
        if (column.none()) continue;
        if (r < scan.column_runs[static_cast<size_t>(column.first)].first ||
            r > scan.column_runs[static_cast<size_t>(column.last)].last)
          clear_if_valid(c);
      }
    }
    if (!g.commit(r, changed)) return -1;
  }
  return cleared;
}

// Blends the border toward the mean with a cosine ramp npass cells wide; the outermost
// rows and columns become the mean.
bool cosine_taper(ExtensionGrid& g, int32_t npass, float zmean, Row& buffer) {
  const int32_t nex = g.columns(), nvx = g.rows();
  std::vector<float> w(static_cast<size_t>(nex), 1.0f);
  for (int32_t m = 1; m <= npass; ++m) {
    const float t = static_cast<float>(
        0.5 * (1.0 - std::cos(kestrine::base::pi_for_degrees * (m - 1) / npass)));
    w[static_cast<size_t>(m - 1)] = t;
    w[static_cast<size_t>(nex - m)] = t;
  }
  for (int32_t j = 1; j <= nvx; ++j) {
    if (!g.load(j - 1, buffer)) return false;
    auto row = g.edit(j - 1, buffer);
    const bool edge_row = j <= npass || j >= nvx + 1 - npass;
    if (j == 1 || j == nvx) {
      std::fill(row.begin(), row.end(), zmean);
    } else {
      float r = 1.0f;
      if (j <= npass) {
        r = w[static_cast<size_t>(j - 1)];
      } else if (j >= nvx + 1 - npass) {
        r = w[static_cast<size_t>(nvx - j)];
      }
      row[0] = zmean;
      for (int32_t i = 2; i <= nex - 1; ++i) {
        float& c = row[static_cast<size_t>(i - 1)];
        if (i <= npass || i >= nex + 1 - npass) {
          const float wi = w[static_cast<size_t>(i - 1)];
          c = c * wi + (1.0f - wi) * zmean;
        }
        if (edge_row) c = c * r + (1.0f - r) * zmean;
      }
      row[static_cast<size_t>(nex - 1)] = zmean;
    }
    if (!g.commit(j - 1, true)) return false;
  }
  return true;
}

}  // namespace

ExtensionV1Result extend_grid_v1(ByteFile& input, const ExtensionRequest& q) {
  ExtensionV1Result result;
  result.status = refuse_placement(input, q);
  if (result.status != 0) return result;
  // The taper's weights span the padded columns; a wider ramp has no cells to go to.
  if (q.mode < 0 && q.npass > q.nex) {
    result.status = EXTEND_V1_BAD_TAPER;
    return result;
  }

  // The input as stored: a cell of exactly -1.0E30 or one that is not a number is
  // neither filled nor used by the passes.
  PlacedGrid placed;
  result.status = place_and_scan(input, q, false, placed);
  if (result.status != 0) return result;
  const bool in_memory = placed.in_memory;
  const std::span<float> grid = placed.grid;
  const RunScan& scan = placed.scan;
  const size_t nex = static_cast<size_t>(q.nex);
  if (scan.valid_count < 1) {
    result.status = EXTEND_NO_VALID_CELL;
    return result;
  }
  result.zmin = scan.zmin;
  result.zmax = scan.zmax;
  result.zmean = scan.mean;

  OutputFile out(q.output);
  result.status = EXTEND_FILE_FAILED;
  if (!out.opened() || !geosoft::write_header(out.file(), output_header(q, scan))) return result;
  ExtensionGrid target(in_memory, grid, &out.file(), q.nex, q.nvx);
  if (in_memory ? !target.write_all() : !write_streamed_copy(input, out.file(), q, grid, false))
    return result;

  if (scan.dummy_count == 0 && q.offx == 0 && q.offy == 0) {
    if (!out.keep()) return result;
    result.status = 0;
    return result;
  }

  Row above(nex), here(nex), below(nex);
  if (q.mode < 0 && !mean_fill(target, scan, q.npass, scan.mean, here)) return result;

  result.passes_ran = true;
  const int32_t passes = q.npass != 0 ? q.npass : std::max(q.nex, q.nvx);
  int64_t filled = 0;
  for (int32_t p = 1; p <= passes; ++p) {
    const int64_t fills = averaging_pass(target, above, here, below);
    if (fills < 0) return result;
    if (fills == 0) break;
    filled += fills;
  }
  if (q.mode == 0) {
    const int64_t cleared = clear_open_fills(target, scan, here);
    if (cleared < 0) return result;
    filled -= cleared;
  } else if (q.mode < 0 && !cosine_taper(target, q.npass, scan.mean, here)) {
    return result;
  }
  result.filled = static_cast<int32_t>(filled);

  if (in_memory && !target.write_all()) return result;
  if (!out.keep()) return result;
  result.status = 0;
  return result;
}

}  // namespace qel::gridproc

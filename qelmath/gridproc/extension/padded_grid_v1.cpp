#include "gridproc/extension/padded_grid_v1.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "common/abi.h"
#include "common/grid_header.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "gridproc/cell_values.h"
#include "gridproc/detrend/grid_trend_removal.h"
#include "gridproc/extension/grid_extension.h"
#include "gridproc/extension/padded_extension.h"

namespace qel::gridproc {

namespace {

ExtensionRequest placement_of(const PaddedGridV1Request& q) {
  ExtensionRequest p;
  p.kx = q.kx;
  p.ne = q.ne;
  p.nv = q.nv;
  p.x_west = q.x_west;
  p.y_south = q.y_south;
  p.de = q.de;
  p.dv = q.dv;
  p.nex = q.nex;
  p.nvx = q.nvx;
  p.offx = q.offx;
  p.offy = q.offy;
  return p;
}

geosoft::Header padded_header(const PaddedGridV1Request& q) {
  geosoft::Header h = placed_grid_header(placement_of(q));
  h.prcs = q.itrend;
  return h;
}

bool request_fits(const PaddedGridV1Request& q, size_t work_size) {
  if (!placement_fits(placement_of(q))) return false;
  // The column taper reaches cells k and nex + 1 - k for k up to its width.
  if (q.itaper == 1 && taper_width(q.offx, q.nextend) > q.nex) return false;
  return work_size >= padded_grid_work_size(q);
}

// The valid input cells at their places in a grid of dummies.
bool place_input(ByteFile& input, const PaddedGridV1Request& q, ExtensionGrid& g,
                 std::span<float> work) {
  const std::span<float> cells = g.cells();
  std::fill(cells.begin(), cells.end(), DUMMY_R4);
  if (!g.in_memory()) {
    for (int32_t r = 0; r < q.nvx; ++r) {
      if (!g.commit(r, true)) return false;
    }
  }
  const auto in_row = work.first(static_cast<size_t>(q.ne));
  std::vector<float> dummies(static_cast<size_t>(q.nex), DUMMY_R4);
  for (int32_t j = 0; j < q.nv; ++j) {
    if (!read_input_row(input, q.ne, j, in_row, false)) return false;
    auto row = g.edit(j + q.offy, dummies);
    bool copied = false;
    for (int32_t i = 0; i < q.ne; ++i) {
      const float v = in_row[static_cast<size_t>(i)];
      if (!is_valid(v)) continue;
      row[static_cast<size_t>(i + q.offx)] = v;
      copied = true;
    }
    if (!g.commit(j + q.offy, copied)) return false;
  }
  return true;
}

float taper_value(float c, float w, bool toward_fill, float fill) {
  return toward_fill ? (c - fill) * w + fill : c * w;
}

// Raised-cosine ramps over the border: weight 0 on the outermost column and row.
bool taper_border(ExtensionGrid& g, const PaddedGridV1Request& q, float fill,
                  std::span<float> work) {
  const int32_t nex = q.nex, nvx = q.nvx;
  const int32_t wx = taper_width(q.offx, q.nextend), wy = taper_width(q.offy, q.nextend);
  // Column weights in work(1..wx), row weights in work(nex+1..nex+wy), 1-based.
  const auto weight = [&](int32_t k) -> float& { return work[static_cast<size_t>(k - 1)]; };
  weight(1) = 0.0f;
  for (int32_t k = 2; k <= wx; ++k) weight(k) = taper_weight(k, wx);
  if (wy >= 1) weight(nex + 1) = 0.0f;
  for (int32_t k = 2; k <= wy; ++k) weight(nex + k) = taper_weight(k, wy);

  const bool toward_fill = q.itrend >= 2;
  std::vector<float> buffer(static_cast<size_t>(nex));
  for (int32_t j = 1; j <= nvx; ++j) {
    if (!g.load(j - 1, buffer)) return false;
    auto row = g.edit(j - 1, buffer);
    for (int32_t k = 1; k <= wx; ++k) {
      float& west = row[static_cast<size_t>(k - 1)];
      west = taper_value(west, weight(k), toward_fill, fill);
      float& east = row[static_cast<size_t>(nex - k)];
      east = taper_value(east, weight(k), toward_fill, fill);
    }
    int32_t k = 0;
    if (j <= wy) {
      k = nex + j;
    } else if (j >= nvx - wy + 1) {
      k = nex + nvx - j + 1;
    }
    if (k > 0) {
      for (float& c : row) c = taper_value(c, weight(k), toward_fill, fill);
    }
    if (!g.commit(j - 1, true)) return false;
  }
  return true;
}

double plane_y(const PaddedGridV1Request& q, int32_t j) {
  return q.kx == 1 ? static_cast<double>(j) * q.dv : static_cast<double>(q.nv - j) * q.dv;
}

}  // namespace

int32_t taper_width(int32_t offset, int32_t nextend) {
  return std::max(offset - nextend + 4, nextend);
}

float taper_weight(int32_t k, int32_t width) {
  if (k <= 1) return 0.0f;
  const float pi = std::bit_cast<float>(kTaperPiBits);
  return 0.5f * (1.0f - std::cos(static_cast<float>(k - 1) * pi / static_cast<float>(width)));
}

size_t padded_grid_work_size(const PaddedGridV1Request& q) {
  const int64_t wy = std::max(taper_width(q.offy, q.nextend), 0);
  const int64_t need = std::max({int64_t{q.ne}, 5 * int64_t{q.nex}, int64_t{q.nex} + wy});
  return static_cast<size_t>(std::max<int64_t>(need, 0));
}

bool fit_remove_edge_plane(ExtensionGrid& g, const RunScan& scan, const PaddedGridV1Request& q,
                           std::span<float> buffer, Plane& plane, float& zmean) {
  plane = {zmean, 0.0f, 0.0f};
  PlaneSums sums(q.de, q.dv, 0.5 * (q.ne - 1) * q.de, 0.5 * q.nv * q.dv);
  double sum_z = 0.0;
  for (int32_t j = 0; j < q.nv; ++j) {
    const int32_t r = j + q.offy;
    const IndexRange& runs = scan.row_run_index[static_cast<size_t>(r)];
    if (runs.none()) continue;
    if (scan.row_runs[static_cast<size_t>(runs.first)].first >=
        scan.row_runs[static_cast<size_t>(runs.last)].last)
      continue;
    if (!g.load(r, buffer)) return false;
    const double y = plane_y(q, j);
    const auto add = [&](int32_t c) {
      const double z = buffer[static_cast<size_t>(c)];
      sums.add(static_cast<double>(c - q.offx) * q.de, y, z);
      sum_z += z;
    };
    for (int32_t k = runs.first; k <= runs.last; ++k) {
      const Span& run = scan.row_runs[static_cast<size_t>(k)];
      add(run.first);
      add(run.last);
      for (int32_t c = run.first; c <= run.last; ++c) {
        const IndexRange& column = scan.column_run_index[static_cast<size_t>(c)];
        for (int32_t m = column.first; !column.none() && m <= column.last; ++m) {
          const Span& vertical = scan.column_runs[static_cast<size_t>(m)];
          if (vertical.first == r || vertical.last == r) add(c);
        }
      }
    }
  }
  if (sums.count() > 4) {
    plane = sums.solve(zmean);
    zmean = static_cast<float>(sum_z / static_cast<double>(sums.count()));
  }
  if (q.itrend > 1) return true;
  for (int32_t j = 0; j < q.nv; ++j) {
    const int32_t r = j + q.offy;
    if (scan.row_run_index[static_cast<size_t>(r)].none()) continue;
    if (!g.load(r, buffer)) return false;
    auto row = g.edit(r, buffer);
    remove_plane_from_row(row.subspan(static_cast<size_t>(q.offx), static_cast<size_t>(q.ne)), q.de,
                          plane_y(q, j), plane);
    if (!g.commit(r, true)) return false;
  }
  return true;
}

PaddedGridV1Result make_padded_grid_v1(ByteFile& input, const PaddedGridV1Request& q,
                                       std::span<float> work) {
  PaddedGridV1Result result;
  if (same_file(input, q.output)) {
    result.status = PADDED_OUTPUT_IS_INPUT;
    return result;
  }
  UnitTable& units = UnitTable::instance();
  const int32_t unit = units.free_unit();
  if (unit < 0 || !units.open(unit, q.output, ByteFile::Mode::Create)) {
    result.status = PADDED_FILE_FAILED;
    return result;
  }
  result.iout = unit;
  ByteFile& out = *units.get(unit);
  result.status = PADDED_FILE_FAILED;
  if (!geosoft::write_header(out, padded_header(q))) return result;
  if (!request_fits(q, work.size())) {
    result.status = PADDED_BAD_GEOMETRY;
    return result;
  }

  const size_t nex = static_cast<size_t>(q.nex);
  const size_t cells = nex * static_cast<size_t>(q.nvx);
  auto whole = try_alloc_work<float>(cells);
  const bool in_memory = whole != nullptr;
  auto row_buffer = in_memory ? nullptr : try_alloc_work<float>(nex);
  if (!in_memory && !row_buffer) {
    result.status = ALLOCATION_FAILED;
    return result;
  }
  ExtensionGrid g(
      in_memory,
      in_memory ? std::span<float>(whole.get(), cells) : std::span<float>(row_buffer.get(), nex),
      &out, q.nex, q.nvx);

  RunScan scan;
  const ScanPlacement placement{q.ne, q.nv, q.nex, q.nvx, q.offx, q.offy};
  const auto reader = [&](int32_t j, std::span<float> to) {
    return read_input_row(input, q.ne, j, to, false);
  };
  switch (scan_valid_runs(placement, reader, scan)) {
    case ScanStatus::ReadFailed:
      return result;
    case ScanStatus::NoMemory:
      result.status = ALLOCATION_FAILED;
      return result;
    case ScanStatus::Done:
      break;
  }
  if (!place_input(input, q, g, work)) return result;
  if (scan.valid_count <= 4) {
    result.status = EXTEND_NO_VALID_CELL;
    return result;
  }
  result.zmin = scan.zmin;
  result.zmax = scan.zmax;
  result.zmean = scan.mean;

  std::vector<float> buffer(nex);
  Plane plane;
  if (!fit_remove_edge_plane(g, scan, q, buffer, plane, result.zmean)) return result;
  result.a0 = plane.a0;
  result.ax = plane.ax;
  result.ay = plane.ay;
  const float fill = q.itrend >= 2 ? result.zmean : 0.0f;

  PaddedBox box{scan.min_column + 1, scan.max_column + 1, scan.min_row + 1, scan.max_row + 1};
  int32_t fill_status = 0;
  if (!extend_padded_grid(g, work.first(5 * nex), box, q.nextend, fill, fill_status)) return result;
  if (q.itaper == 1 && !taper_border(g, q, fill, work)) return result;

  geosoft::Header h = padded_header(q);
  h.zmin = result.ax;
  h.zmax = result.ay;
  h.zmed = result.a0;
  h.zmean = result.zmean;
  if (!geosoft::write_header(out, h)) return result;
  if (in_memory && !g.write_all()) return result;
  result.status = fill_status;
  return result;
}

}  // namespace qel::gridproc

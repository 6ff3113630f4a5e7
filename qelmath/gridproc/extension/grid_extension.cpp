#include "gridproc/extension/grid_extension.h"

#include <algorithm>
#include <span>
#include <system_error>

#include "common/abi.h"
#include "common/grid_header.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "gridproc/cell_values.h"
#include "gridproc/extension/extension_grid.h"
#include "gridproc/extension/extension_sweeps.h"
#include "gridproc/extension/output_file.h"
#include "gridproc/extension/valid_run_scan.h"

namespace qel::gridproc {

namespace fs = std::filesystem;

namespace {

geosoft::Header output_header(const ExtensionRequest& q, const RunScan& scan) {
  geosoft::Header h = placed_grid_header(q);
  h.zmin = scan.zmin;
  h.zmax = scan.zmax;
  h.zmed = DUMMY_R4;  // no median is at hand
  h.zmean = scan.mean;
  return h;
}

}  // namespace

bool placement_fits(const ExtensionRequest& q) {
  return q.ne >= 1 && q.nv >= 1 && q.offx >= 0 && q.offy >= 0 && int64_t{q.offx} + q.ne <= q.nex &&
         int64_t{q.offy} + q.nv <= q.nvx;
}

bool same_file(const ByteFile& input, const fs::path& output) {
  std::error_code ec;
  return fs::exists(output, ec) && fs::equivalent(input.path(), output, ec);
}

int32_t refuse_placement(const ByteFile& input, const ExtensionRequest& q) {
  if (!placement_fits(q)) return EXTEND_BAD_GEOMETRY;
  if (same_file(input, q.output)) return EXTEND_OUTPUT_IS_INPUT;
  return 0;
}

geosoft::Header placed_grid_header(const ExtensionRequest& q) {
  geosoft::Header h;
  h.es = 4;
  h.sf = 2;
  h.ne = q.nex;
  h.nv = q.nvx;
  h.kx = q.kx;
  h.x0 = q.x_west - q.offx * q.de;
  h.y0 = q.y_south - q.offy * q.dv;
  h.de = q.de;
  h.dv = q.dv;
  h.zbase = 0.0;
  h.zmult = 1.0;
  h.prcs = 0;
  return h;
}

bool read_input_row(ByteFile& input, int32_t ne, int32_t j, std::span<float> to, bool sanitize) {
  if (!input.read_at(row_offset(ne, j), to.data(), to.size_bytes())) return false;
  if (sanitize) std::transform(to.begin(), to.end(), to.begin(), sanitized);
  return true;
}

// The streamed form writes the copy row by row: dummy rows first, then each input row
// at its place inside a dummy row.
bool write_streamed_copy(ByteFile& input, ByteFile& out, const ExtensionRequest& q,
                         std::span<float> row, bool sanitize) {
  std::fill(row.begin(), row.end(), DUMMY_R4);
  for (int32_t r = 0; r < q.nvx; ++r) {
    if (!out.write_at(row_offset(q.nex, r), row.data(), row.size_bytes())) return false;
  }
  const auto placed = row.subspan(static_cast<size_t>(q.offx), static_cast<size_t>(q.ne));
  for (int32_t j = 0; j < q.nv; ++j) {
    if (!read_input_row(input, q.ne, j, placed, sanitize)) return false;
    if (!out.write_at(row_offset(q.nex, j + q.offy), row.data(), row.size_bytes())) return false;
  }
  return true;
}

int32_t place_and_scan(ByteFile& input, const ExtensionRequest& q, bool sanitize, PlacedGrid& out) {
  const size_t nex = static_cast<size_t>(q.nex);
  const size_t cells = nex * static_cast<size_t>(q.nvx);
  out.cells = try_alloc_work<float>(cells);
  out.in_memory = out.cells != nullptr;
  if (!out.in_memory) out.cells = try_alloc_work<float>(nex);
  if (!out.cells) return ALLOCATION_FAILED;
  out.grid = std::span<float>(out.cells.get(), out.in_memory ? cells : nex);
  const std::span<float> grid = out.grid;
  std::fill(grid.begin(), grid.end(), DUMMY_R4);

  InputRowReader reader;
  if (out.in_memory) {
    for (int32_t j = 0; j < q.nv; ++j) {
      const auto at =
          grid.subspan(static_cast<size_t>(j + q.offy) * nex + static_cast<size_t>(q.offx),
                       static_cast<size_t>(q.ne));
      if (!read_input_row(input, q.ne, j, at, sanitize)) return EXTEND_FILE_FAILED;
    }
    reader = [&](int32_t j, std::span<float> to) {
      const auto from = grid.subspan(
          static_cast<size_t>(j + q.offy) * nex + static_cast<size_t>(q.offx), to.size());
      std::copy(from.begin(), from.end(), to.begin());
      return true;
    };
  } else {
    reader = [&](int32_t j, std::span<float> to) {
      return read_input_row(input, q.ne, j, to, sanitize);
    };
  }
  const ScanPlacement placement{q.ne, q.nv, q.nex, q.nvx, q.offx, q.offy};
  switch (scan_valid_runs(placement, reader, out.scan)) {
    case ScanStatus::ReadFailed:
      return EXTEND_FILE_FAILED;
    case ScanStatus::NoMemory:
      return ALLOCATION_FAILED;
    case ScanStatus::Done:
      break;
  }
  return 0;
}

ExtensionResult extend_grid(ByteFile& input, const ExtensionRequest& q, float& zfill) {
  ExtensionResult result;
  result.status = refuse_placement(input, q);
  if (result.status != 0) return result;
  PlacedGrid placed;
  result.status = place_and_scan(input, q, true, placed);
  if (result.status != 0) return result;
  const bool in_memory = placed.in_memory;
  const std::span<float> grid = placed.grid;
  RunScan& scan = placed.scan;
  if (scan.valid_count < 1) {
    result.status = EXTEND_NO_VALID_CELL;
    return result;
  }
  result.zmin = scan.zmin;
  result.zmax = scan.zmax;

  OutputFile out(q.output);
  result.status = EXTEND_FILE_FAILED;
  if (!out.opened() || !geosoft::write_header(out.file(), output_header(q, scan))) return result;
  if (!in_memory && !write_streamed_copy(input, out.file(), q, grid, true)) return result;

  // Added rows or columns need filling in the extension mode even without an offset.
  result.filling =
      scan.dummy_count > 0 || q.offx != 0 || q.offy != 0 || q.nex > q.ne || q.nvx > q.nv;
  if (result.filling) {
    if (zfill < VALID_LIMIT) zfill = scan.mean;
    SweepSettings settings;
    settings.extension = q.mode != 0;
    settings.fill = zfill;
    settings.limit = q.mode != 0 ? q.npass : std::max(q.nex, q.nvx);
    ExtensionGrid target(in_memory, grid, &out.file(), q.nex, q.nvx);
    const SweepOutcome swept = sweep_fill(scan, target, settings);
    if (!swept.ok) return result;
    result.filled = swept.filled;
  }
  if (in_memory && !ExtensionGrid(true, grid, &out.file(), q.nex, q.nvx).write_all()) return result;
  if (!out.keep()) return result;
  result.status = 0;
  return result;
}

}  // namespace qel::gridproc

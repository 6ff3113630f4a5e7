#include "gridproc/boundary/grid_boundary.h"

#include "common/abi.h"
#include "common/byte_file.h"
#include "common/grid_header.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "gridio/header_reader.h"
#include "gridproc/boundary/outline_mask.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace qel::gridproc {
namespace {

// Rounds half away from zero.
int64_t round_away(double v) { return static_cast<int64_t>(std::lround(v)); }

// Marks the first and last cell of every run of non-zero cells along rows (horizontal)
// or columns as candidates.
void mark_run_ends(OutlineMask& m, bool along_rows) {
  const int32_t lines = along_rows ? m.rows : m.columns;
  const int32_t length = along_rows ? m.columns : m.rows;
  for (int32_t l = 1; l <= lines; ++l) {
    auto cell = [&](int32_t k) -> int32_t& { return along_rows ? m.at(k, l) : m.at(l, k); };
    for (int32_t k = 1; k <= length; ++k) {
      if (cell(k) == 0) continue;
      if (k == 1 || cell(k - 1) == 0) cell(k) = -1;
      if (k == length || cell(k + 1) == 0) cell(k) = -1;
    }
  }
}

}  // namespace

PointOutlineGrid point_outline_grid(const PointOutlineRequest& q) {
  PointOutlineGrid w;
  // Coarsening: the radius is at most 50 work cells.
  const double factor = static_cast<double>(0.5777f);
  for (w.m = 1;; ++w.m) {
    w.hx = w.m * q.dx;
    const double u = (q.radius / w.hx) * factor;
    const double whole = std::floor(u);
    w.g = static_cast<int32_t>(u > whole ? whole + 1 : whole);
    if (w.g <= 50) break;
  }
  w.hy = w.m * q.dy;
  auto coarse_end = [](double origin, double spacing, int32_t n, double h) {
    const double last = origin + (n - 1) * spacing;
    auto cells = static_cast<int64_t>((last - origin) / h + 1.0);
    while (origin + static_cast<double>(cells - 1) * h < last) ++cells;
    return origin + static_cast<double>(cells - 1) * h;
  };
  const double xe = coarse_end(q.x0, q.dx, q.nx, w.hx);
  const double ye = coarse_end(q.y0, q.dy, q.ny, w.hy);
  const int32_t margin = 2 * w.g + 1;
  w.xw = q.x0 - margin * w.hx;
  w.yw = q.y0 - margin * w.hy;
  w.columns = round_away((margin * w.hx + xe - w.xw) / w.hx) + 1;
  w.rows = round_away((margin * w.hy + ye - w.yw) / w.hy) + 1;
  return w;
}

int32_t grid_boundary_from_grid(const std::filesystem::path& grid, const std::filesystem::path& dxf,
                                int32_t inner, int32_t& count) {
  gridio::GridHeader h;
  const int32_t status = gridio::read_grid_header(grid.string(), h);
  if (status < 0) return status;
  const Ihdr& ih = h.ihdr;
  const Dhdr& d = h.dhdr;
  // The cells are read as 4-byte reals in the machine's order; other cells have no
  // meaningful outline here.
  if (ih[ih::ELEMENT_SIZE] != 4 || ih[ih::NUMBER_TYPE] != 2) return -1;
  const int32_t nx = ih[ih::NX], ny = ih[ih::NY];
  if (nx < 1 || ny < 1 || !(d[dh::DX] > 0) || !(d[dh::DY] > 0)) return -1;
  OutlineMask m;
  m.hx = d[dh::DX];
  m.hy = d[dh::DY];
  m.xw = d[dh::X0] - 3 * m.hx;
  m.yw = d[dh::Y0] - 3 * m.hy;
  const auto columns = round_away((3 * m.hx + d[dh::X1] - m.xw) / m.hx) + 1;
  const auto rows = round_away((3 * m.hy + d[dh::Y1] - m.yw) / m.hy) + 1;
  if (columns > INT32_MAX || rows > INT32_MAX) return -1;
  if (!allocate_outline_mask(m, static_cast<int32_t>(columns), static_cast<int32_t>(rows)))
    return -1;
  auto row = try_alloc_work<float>(static_cast<size_t>(nx));
  if (!row) return ALLOCATION_FAILED;
  ByteFile file;
  if (!file.open(grid, ByteFile::Mode::Read)) return -1;
  int64_t valid = 0;
  for (int32_t r = 1; r <= ny; ++r) {
    const int64_t at =
        geosoft::element_position(ih[ih::SENSE], ih[ih::DATA_OFFSET], 4, nx, ny, r, 1);
    if (!file.read_at(at - 1, row.get(), sizeof(float) * static_cast<size_t>(nx))) return -1;
    for (int32_t k = 1; k <= nx; ++k) {
      if (is_dummy(row[static_cast<size_t>(k - 1)])) continue;
      ++valid;
      const bool run_start = k == 1 || is_dummy(row[static_cast<size_t>(k - 2)]);
      const bool run_end = k == nx || is_dummy(row[static_cast<size_t>(k)]);
      m.at(k + 3, r + 3) = run_start || run_end ? -1 : 1;
    }
  }
  file.close();
  if (valid < 4) return -1;
  mark_run_ends(m, false);
  return trace_grid_outlines(OutlineMode::Grid, dxf, inner, m, count);
}

int32_t grid_boundary_from_data(const PointOutlineRequest& q, int32_t& count) {
  // A value list that fits one record, a channel inside it, positive spacings and a
  // radius that is not negative: anything else cannot describe a work grid.
  if (q.nvalues < 1 || q.nvalues > (1 << 24) || q.channel < 1 || q.channel > q.nvalues ||
      !(q.dx > 0) || !(q.dy > 0) || !(q.radius >= 0) || !std::isfinite(q.radius) || q.nx < 1 ||
      q.ny < 1)
    return -1;
  ByteFile file;
  if (!file.open(q.points, ByteFile::Mode::Read)) return -1;
  const PointOutlineGrid w = point_outline_grid(q);
  const double hx = w.hx, hy = w.hy;
  const int32_t g = w.g;
  const int64_t columns = w.columns, rows = w.rows;
  if (columns > INT32_MAX || rows > INT32_MAX || columns < 1 || rows < 1) return -1;
  OutlineMask mk;
  mk.hx = hx;
  mk.hy = hy;
  mk.xw = w.xw;
  mk.yw = w.yw;
  if (!allocate_outline_mask(mk, static_cast<int32_t>(columns), static_cast<int32_t>(rows)))
    return -1;
  const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  auto copy = try_alloc_work<uint8_t>(cells);
  if (!copy) return -1;
  auto at_copy = [&](int32_t c, int32_t r) -> uint8_t& {
    return copy[static_cast<size_t>(c - 1) +
                static_cast<size_t>(r - 1) * static_cast<size_t>(mk.columns)];
  };

  // Points.
  const size_t record = 16 + 4 * static_cast<size_t>(q.nvalues);
  std::vector<uint8_t> buffer(record);
  const double shift = static_cast<double>(1.001f);
  int64_t counted = 0;
  for (;;) {
    if (file.read_some(buffer.data(), record) != static_cast<int64_t>(record)) break;
    double x = 0, y = 0;
    float value = 0;
    std::memcpy(&x, buffer.data(), 8);
    std::memcpy(&y, buffer.data() + 8, 8);
    std::memcpy(&value, buffer.data() + 16 + 4 * static_cast<size_t>(q.channel - 1), 4);
    if (value == q.dummy) continue;
    const double fc = (x - mk.xw + hx / 2) / hx + shift, fr = (y - mk.yw + hy / 2) / hy + shift;
    if (!(fc >= 1) || !(fr >= 1) || fc >= double(columns) + 1 || fr >= double(rows) + 1) continue;
    mk.at(static_cast<int32_t>(fc), static_cast<int32_t>(fr)) = -1;
    ++counted;
  }
  file.close();
  if (counted < 4) return -1;

  // Disk of radius g, spread from every point cell.
  std::vector<std::pair<int32_t, int32_t>> disk;
  for (int32_t i = -g; i <= g; ++i)
    for (int32_t j = -g; j <= g; ++j)
      if (std::sqrt(static_cast<float>(i * i + j * j)) <= static_cast<float>(g))
        disk.push_back({i, j});
  for (int32_t c = g + 1; c <= mk.columns - g; ++c)
    for (int32_t r = g + 1; r <= mk.rows - g; ++r)
      if (mk.at(c, r) < 0)
        for (auto [i, j] : disk)
          if (mk.at(c + i, r + j) == 0) mk.at(c + i, r + j) = 1;

  auto snapshot = [&] {
    for (int32_t r = 1; r <= mk.rows; ++r)
      for (int32_t c = 1; c <= mk.columns; ++c)
        at_copy(c, r) = static_cast<uint8_t>(mk.at(c, r) == 0 ? 0 : (mk.at(c, r) == 1 ? 1 : 2));
  };
  // Erosion: one layer of spread cells per pass, tested against the copy of its start.
  for (int32_t pass = 1; pass <= g - 1; ++pass) {
    snapshot();
    for (int32_t r = 2; r <= mk.rows - 1; ++r)
      for (int32_t c = 2; c <= mk.columns - 1; ++c) {
        if (at_copy(c, r) != 0) continue;
        const std::pair<int32_t, int32_t> edges[] = {
            {c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
        for (auto [ec, er] : edges)
          if (at_copy(ec, er) == 1) mk.at(ec, er) = 0;
      }
  }
  // Clean-up: isolated points go, points inside the covered area are no candidates.
  snapshot();
  for (int32_t r = 2; r <= mk.rows - 1; ++r)
    for (int32_t c = 2; c <= mk.columns - 1; ++c) {
      if (mk.at(c, r) != -1) continue;
      int32_t set = 0;
      for (int32_t i = -1; i <= 1; ++i)
        for (int32_t j = -1; j <= 1; ++j)
          if ((i != 0 || j != 0) && at_copy(c + i, r + j) != 0) ++set;
      if (set == 0) mk.at(c, r) = 0;
      if (set == 8) mk.at(c, r) = 1;
    }
  return trace_grid_outlines(OutlineMode::Data, q.dxf, 0, mk, count);
}

}  // namespace qel::gridproc

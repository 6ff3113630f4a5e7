#include "render/resample/grid_window.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <vector>

#include "common/dummy_values.h"
#include "gridio/geosoft_grid.h"
#include "render/work_grid_access.h"

namespace qel::render {

namespace {

// Integer part towards zero, kept within int32 so that far-off windows and NaN
// georeferences give an empty block instead of undefined conversions.
int64_t trunc_index(double v) {
  constexpr double lo = -2147483000.0, hi = 2147483000.0;
  if (std::isnan(v)) return static_cast<int64_t>(lo);
  return static_cast<int64_t>(std::trunc(std::clamp(v, lo, hi)));
}

// Range of cells a window covers along one axis (1-based, clipped to the grid).
void window_range(double a, double b, double origin, double step, int32_t n, int32_t& first,
                  int32_t& last) {
  first =
      static_cast<int32_t>(std::max<int64_t>(trunc_index((std::min(a, b) - origin) / step), 0) + 1);
  last =
      static_cast<int32_t>(std::min<int64_t>(trunc_index((std::max(a, b) - origin) / step) + 1, n));
}

constexpr size_t kKxOffset = 16, kNvptsOffset = 156, kZminOffset = 160;

}  // namespace

bool WorkGridInput::open(const std::filesystem::path& path, int32_t columns, int32_t rows,
                         int32_t storage_sense) {
  nc = std::max(columns, 0);
  nr = std::max(rows, 0);
  sense = storage_sense;
  if (!file.open(path, ByteFile::Mode::Read)) return false;
  return file.size() >= geosoft::HEADER_BYTES + int64_t{4} * nc * nr;
}

bool WorkGridInput::read_row(int32_t r, std::span<float> row) {
  const int64_t at = geosoft::HEADER_BYTES + stored_row(sense, nr, r) * nc * 4;
  return file.read_at(at, row.data(), static_cast<size_t>(nc) * 4);
}

int32_t select_block(WorkGridInput& in, const Dhdr& dh, GridWindow& w, GridBlock& b) {
  const double x0 = dh[dh::X0], y0 = dh[dh::Y0], de = dh[dh::DX], dv = dh[dh::DY];
  const bool direct = w.x1 < w.x2 && w.y1 <= w.y2;
  const bool x_window = direct || w.x2 > w.x1;
  const bool y_window = direct || w.y2 > w.y1;
  b = {in.nc, 1, in.nr, 1};
  if (x_window) window_range(w.x1, w.x2, x0, de, in.nc, b.c1, b.c2);
  if (y_window) window_range(w.y1, w.y2, y0, dv, in.nr, b.r1, b.r2);
  if (!direct) {
    std::vector<float> row(static_cast<size_t>(in.nc));
    const int32_t cfirst = x_window ? b.c1 : 1, clast = x_window ? b.c2 : in.nc;
    const int32_t rfirst = y_window ? b.r1 : 1, rlast = y_window ? b.r2 : in.nr;
    for (int32_t r = rfirst; r <= rlast; ++r) {
      if (!in.read_row(r, row)) return -1;
      for (int32_t c = cfirst; c <= clast; ++c) {
        const float v = row[static_cast<size_t>(c - 1)];
        if (!(v > -1.0E30f) || !std::isfinite(v)) continue;
        b.r1 = std::min(b.r1, r), b.r2 = std::max(b.r2, r);
        b.c1 = std::min(b.c1, c), b.c2 = std::max(b.c2, c);
      }
    }
    if (!x_window) w.x1 = x0 + (b.c1 - 1) * de, w.x2 = x0 + (b.c2 - 1) * de;
    if (!y_window) w.y1 = y0 + (b.r1 - 1) * dv, w.y2 = y0 + (b.r2 - 1) * dv;
  }
  // A result needs at least 5 columns and 5 rows.
  if (b.c2 - b.c1 < 4 || b.r2 - b.r1 < 4) return -1;
  return 0;
}

bool write_output_header(ByteFile& out, int32_t ne, int32_t nv, int32_t kx, double de, double dv,
                         double x0, double y0) {
  geosoft::Header h;
  h.es = 4, h.sf = 2, h.ne = ne, h.nv = nv, h.kx = kx;
  h.de = de, h.dv = dv, h.x0 = x0, h.y0 = y0;
  geosoft::HeaderBytes bytes = geosoft::encode_header(h);
  std::memcpy(bytes.data() + kKxOffset, &kx, sizeof kx);
  return out.write_at(0, bytes.data(), bytes.size());
}

OutputStatistics::OutputStatistics(double dummy)
    : dummy_(dummy), tolerance_(dummy_tolerance(dummy)) {}

void OutputStatistics::add(std::span<const float> values) {
  for (float v : values) {
    if (!std::isfinite(v) || !(std::fabs(static_cast<double>(v) - dummy_) > tolerance_)) continue;
    if (count_ == 0) min_ = max_ = v;
    min_ = std::min(min_, v);
    max_ = std::max(max_, v);
    ++count_;
  }
}

bool OutputStatistics::write(ByteFile& out) const {
  if (count_ == 0) return true;
  const float range[2] = {min_, max_};
  return out.write_at(kNvptsOffset, &count_, sizeof count_) &&
         out.write_at(kZminOffset, range, sizeof range);
}

}  // namespace qel::render

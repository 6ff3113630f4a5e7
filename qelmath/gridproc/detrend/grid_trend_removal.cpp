#include "gridproc/detrend/grid_trend_removal.h"

#include "common/grid_header.h"
#include "gridio/geosoft_grid.h"

namespace qel {

namespace {

bool window_fits(const TrendWindow& w, bool in_memory, size_t room) {
  if (w.nx < 1 || w.ny < 1 || w.nc < 0 || w.ic < 0 || w.ir < 0) return false;
  if (int64_t{w.ic} + w.nc > w.nx || int64_t{w.ir} + w.nr > w.ny) return false;
  const size_t need =
      in_memory ? static_cast<size_t>(w.nx) * static_cast<size_t>(w.ny) : static_cast<size_t>(w.nx);
  return room >= need;
}

}  // namespace

void remove_plane_from_row(std::span<float> cells, double dx, double y, const Plane& plane) {
  const double a0 = plane.a0, ax = plane.ax, ay = plane.ay;
  for (size_t i = 0; i < cells.size(); ++i) {
    float& v = cells[i];
    if (v > DUMMY_R4) v = static_cast<float>(v - a0 - ay * y - ax * dx * static_cast<double>(i));
  }
}

bool grdext_remove_trend(ByteFile* file, const TrendWindow& w, bool in_memory,
                         std::span<float> grid, const Plane& plane, int32_t trend_option) {
  if (trend_option > 1 || w.nr < 1) return true;
  if (!window_fits(w, in_memory, grid.size())) return false;
  if (!in_memory && file == nullptr) return false;
  const size_t row_bytes = sizeof(float) * static_cast<size_t>(w.nx);
  for (int32_t m = 1; m <= w.nr; ++m) {
    const double y = w.sense == 1 ? w.dy * (m - 1) : w.dy * (w.nr - m + 1);
    const int32_t row = w.ir + m;
    std::span<float> cells = grid.first(static_cast<size_t>(w.nx));
    int64_t at = 0;
    if (in_memory) {
      cells = grid.subspan(static_cast<size_t>(row - 1) * static_cast<size_t>(w.nx),
                           static_cast<size_t>(w.nx));
    } else {
      at = geosoft::element_position(w.sense, geosoft::HEADER_BYTES, 4, w.nx, w.ny, row, 1) - 1;
      if (!file->read_at(at, cells.data(), row_bytes)) return false;
    }
    remove_plane_from_row(cells.subspan(static_cast<size_t>(w.ic), static_cast<size_t>(w.nc)), w.dx,
                          y, plane);
    if (!in_memory && !file->write_at(at, cells.data(), row_bytes)) return false;
  }
  return true;
}

}  // namespace qel

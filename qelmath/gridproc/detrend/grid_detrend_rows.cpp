#include "gridproc/detrend/grid_detrend_rows.h"

#include <algorithm>
#include <cmath>

#include "common/grid_header.h"

namespace qel {

bool is_fit_value(float v) { return std::isfinite(v) && !is_dummy(v); }

ValidSpans::ValidSpans(int32_t columns, int32_t rows)
    : row_first(static_cast<size_t>(rows)),
      row_last(static_cast<size_t>(rows)),
      column_first(static_cast<size_t>(columns)),
      column_last(static_cast<size_t>(columns)) {}

void ValidSpans::add_row(int32_t row, std::span<const float> cells) {
  const auto r = static_cast<size_t>(row);
  for (size_t k = 0; k < cells.size() && k < column_first.size(); ++k) {
    const float z = cells[k];
    if (!is_fit_value(z)) continue;
    sum_ += z;
    ++count_;
    const End here{static_cast<int32_t>(k), z};
    if (row_first[r].at < 0) row_first[r] = here;
    row_last[r] = here;
    if (column_first[k].at < 0) column_first[k] = {row, z};
    column_last[k] = {row, z};
  }
}

double plane_y(int32_t sense, int32_t rows, int32_t row, double dy) {
  return sense == 1 ? (row - 1) * dy : (int64_t{rows} - row + 1) * dy;
}

void remove_plane_from_span(std::span<float> cells, int32_t first, int32_t last, const Plane& plane,
                            double dx, double y) {
  const double a0 = plane.a0, ax = plane.ax, ay = plane.ay;
  for (int32_t k = std::max(first, 0); k <= last && static_cast<size_t>(k) < cells.size(); ++k) {
    float& v = cells[static_cast<size_t>(k)];
    if (v > DUMMY_R4) v = static_cast<float>(v - a0 - k * dx * ax - ay * y);
  }
}

float plane_value(const Plane& plane, double dx, int32_t column, double y) {
  return static_cast<float>(double{plane.a0} + column * dx * plane.ax + double{plane.ay} * y);
}

void fill_plane_row(std::span<float> cells, const Plane& plane, double dx, double y) {
  for (size_t k = 0; k < cells.size(); ++k)
    cells[k] = plane_value(plane, dx, static_cast<int32_t>(k), y);
}

}  // namespace qel

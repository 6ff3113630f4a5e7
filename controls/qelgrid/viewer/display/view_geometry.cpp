#include "qelgrid/viewer/display/view_geometry.h"

#include <cmath>
#include <utility>

namespace qelgrid::viewer {

namespace {

// The grid's columns and rows in the DHDR/IHDR slots.
struct GridCells {
  double x0, x1, y0, y1, dx, dy;
  int32_t nx, ny;
};

GridCells grid_cells(const GridViewerState& s) {
  return {s.DHDR[0], s.DHDR[1], s.DHDR[2], s.DHDR[3], s.DHDR[4], s.DHDR[5], s.IHDR[7], s.IHDR[8]};
}

bool window_valid(const DisplayLimits& w) { return w[0] < w[1] && w[2] < w[3]; }

// First and last visible cell along one axis: whole cells covering [lo, hi], within 0..n-1.
std::pair<int32_t, int32_t> visible_span(double lo, double hi, double c0, double d, int32_t n) {
  const double edge = c0 - d / 2;
  auto first = static_cast<int32_t>(std::trunc((lo - edge) / d));
  if (c0 + (first - 0.5) * d > lo) --first;
  auto last = static_cast<int32_t>(std::trunc((hi - edge) / d));
  if (c0 + (last + 0.5) * d < hi) ++last;
  return {first < 0 ? 0 : first, last > n - 1 ? n - 1 : last};
}

}  // namespace

void layout_full_view(GridViewerState& s, const std::vector<double>& limits, double picture_width,
                      double picture_height) {
  const double l1 = limits.at(0), l2 = limits.at(1), l3 = limits.at(2), l4 = limits.at(3);
  if (s.picture_height_px == 0) {
    s.picture_height_px = static_cast<int32_t>(std::lround(picture_height));
    s.picture_width_px = static_cast<int32_t>(std::lround(picture_width));
  }
  const double pw = s.picture_width_px, ph = s.picture_height_px;
  s.picture_aspect = ph > 0 ? static_cast<float>(pw / ph) : 1.0f;
  const double w = l2 - l1, h = l4 - l3;
  const float a = (w > 0 && h > 0) ? static_cast<float>(w / h) : 1.0f;
  double mx = 0, my = 0;
  if (a > s.picture_aspect) {
    s.units_per_pixel = w / pw;
    my = (ph - h / s.units_per_pixel) / 2;
  } else {
    s.units_per_pixel = h / ph;
    mx = (pw - w / s.units_per_pixel) / 2;
  }
  const double u = s.units_per_pixel;
  s.full_view_window = {l1 - mx * u, l2 + mx * u, l3 - my * u, l4 + my * u};
  if (s.zoom_scale != 0 && s.zoom_scale != 1.0 && window_valid(s.display_window)) return;
  s.display_window = s.full_view_window;
  s.zoom_scale = 1.0;
}

void fit_window_to_picture_aspect(GridViewerState& s) {
  DisplayLimits& w = s.display_window;
  if (s.picture_aspect == 0 || !window_valid(w)) {
    s.zoom_scale = 1.0;
    w = s.full_view_window;
    return;
  }
  const double pw = s.picture_width_px, ph = s.picture_height_px;
  const double width = w[1] - w[0], height = w[3] - w[2];
  const float a = static_cast<float>(width / height);
  double mx = 0, my = 0;
  if (a > s.picture_aspect) {
    s.units_per_pixel = width / pw;
    my = (ph - pw / a) / 2;
  } else {
    s.units_per_pixel = height / ph;
    mx = (pw - a * ph) / 2;
  }
  w[0] -= mx * s.units_per_pixel;
  w[1] += mx * s.units_per_pixel;
  w[2] -= my * s.units_per_pixel;
  w[3] += my * s.units_per_pixel;
}

void follow_picture_resize(GridViewerState& s, double new_width, double new_height) {
  const auto grow_x = static_cast<float>((new_width - s.picture_width_px) * s.units_per_pixel);
  const auto grow_y = static_cast<float>((new_height - s.picture_height_px) * s.units_per_pixel);
  DisplayLimits& w = s.display_window;
  s.view_centre_x = (w[0] + w[1]) / 2;
  s.view_centre_y = (w[2] + w[3]) / 2;
  w[0] -= grow_x / 2;
  w[1] += grow_x / 2;
  w[2] -= grow_y / 2;
  w[3] += grow_y / 2;
  s.picture_width_px = static_cast<int32_t>(std::lround(new_width));
  s.picture_height_px = static_cast<int32_t>(std::lround(new_height));
}

std::vector<double> grid_cell_edge_extent(const GridViewerState& s) {
  const GridCells g = grid_cells(s);
  return {g.x0 - g.dx / 2, g.x1 + g.dx / 2, g.y0 - g.dy / 2, g.y1 + g.dy / 2};
}

std::optional<ViewDrawPlan> plan_view_image(GridViewerState& s) {
  const GridCells g = grid_cells(s);
  if (!(g.x1 > g.x0 && g.y1 > g.y0 && g.dx > 0 && g.dy > 0 && g.nx > 0 && g.ny > 0))
    return std::nullopt;
  DisplayLimits& w = s.display_window;
  if (w[1] == w[0] || w[3] == w[2]) return std::nullopt;
  if (w[1] < w[0]) std::swap(w[0], w[1]);
  if (w[3] < w[2]) std::swap(w[2], w[3]);
  if (g.x0 >= w[1] || g.x1 <= w[0] || g.y0 >= w[3] || g.y1 <= w[2]) return std::nullopt;
  if (!(s.units_per_pixel > 0)) return std::nullopt;

  ViewDrawPlan p;
  std::tie(p.c1, p.c2) = visible_span(w[0], w[1], g.x0, g.dx, g.nx);
  std::tie(p.r1, p.r2) = visible_span(w[2], w[3], g.y0, g.dy, g.ny);
  if (p.c1 > p.c2 || p.r1 > p.r2) return std::nullopt;
  const double u = s.units_per_pixel, ph = s.picture_height_px;
  p.left = (g.x0 + (p.c1 - 0.5) * g.dx - w[0]) / u;
  p.right = (g.x0 + (p.c2 + 0.5) * g.dx - w[0]) / u;
  p.bottom = ph - (g.y0 + (p.r1 - 0.5) * g.dy - w[2]) / u;
  p.top = ph - (g.y0 + (p.r2 + 0.5) * g.dy - w[2]) / u;
  if (p.right - p.left < 1 || p.bottom - p.top < 1) return std::nullopt;
  return p;
}

}  // namespace qelgrid::viewer

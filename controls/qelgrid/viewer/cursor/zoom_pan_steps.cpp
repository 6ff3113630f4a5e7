#include "qelgrid/viewer/cursor/zoom_pan_steps.h"

#include "base/numbers.h"

#include <algorithm>
#include <cmath>

namespace qelgrid::viewer {

std::optional<double> zoom_end_scale(const ZoomEnd& e) {
  const bool box = std::fabs(e.box_width_px) > zoom_box_click_pixels &&
                   std::fabs(e.box_height_px) > zoom_box_click_pixels;
  double zoom = 0;
  if (box) {
    const double across = e.window_width / e.box_width, up = e.window_height / e.box_height;
    zoom = e.zoom_in ? e.zoom * std::min(across, up) : e.zoom * std::max(1 / across, 1 / up);
  } else if (e.select_drag) {
    return std::nullopt;
  } else if (e.zoom_in) {
    zoom = e.zoom * 2;
  } else {
    zoom = e.zoom > 2 ? e.zoom / 2 : 1;
  }
  // A box of no extent in grid units (a window without a scale) zooms nothing.
  if (!std::isfinite(zoom)) return std::nullopt;
  return std::min(zoom, largest_zoom_scale);
}

std::array<double, 4> panned_window(const std::array<double, 4>& start, double dx_px, double dy_px,
                                    double units_per_pixel) {
  const double dx = dx_px * units_per_pixel, dy = dy_px * units_per_pixel;
  return {start[0] - dx, start[1] - dx, start[2] + dy, start[3] + dy};
}

OverviewStart overview_start(const std::array<double, 4>& window, const std::array<double, 4>& full,
                             int32_t width, int32_t height) {
  using kestrine::base::round_half_even_to_int32;
  const double full_w = full[1] - full[0], full_h = full[3] - full[2];
  const double cx = (window[0] + window[1]) / 2, cy = (window[2] + window[3]) / 2;
  OverviewStart s;
  s.px = round_half_even_to_int32((cx - full[0]) / full_w * width);
  s.py = round_half_even_to_int32((full[3] - cy) / full_h * height);
  s.rect_size = {(window[1] - window[0]) / full_w * width,
                 (window[3] - window[2]) / full_h * height};
  return s;
}

std::array<float, 4> overview_rectangle(const std::array<double, 4>& former,
                                        const std::array<double, 4>& full, double units_per_pixel,
                                        const std::array<double, 2>& rect_size) {
  const double x1 = ((former[0] + former[1]) / 2 - full[0]) / units_per_pixel - rect_size[0] / 2;
  const double y1 = (full[3] - (former[2] + former[3]) / 2) / units_per_pixel - rect_size[1] / 2;
  return {static_cast<float>(x1), static_cast<float>(x1 + rect_size[0]), static_cast<float>(y1),
          static_cast<float>(y1 + rect_size[1])};
}

std::array<double, 2> overview_end_centre(const std::array<float, 4>& rect,
                                          const std::array<double, 4>& full,
                                          double units_per_pixel) {
  return {(static_cast<double>(rect[0]) + rect[1]) / 2 * units_per_pixel + full[0],
          full[3] - (static_cast<double>(rect[2]) + rect[3]) / 2 * units_per_pixel};
}

}  // namespace qelgrid::viewer

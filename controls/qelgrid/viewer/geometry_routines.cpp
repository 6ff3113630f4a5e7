#include "qelgrid/viewer/geometry_routines.h"

#include "base/numbers.h"
#include "qelplot/segment_clipping.h"

#include <algorithm>
#include <cmath>

namespace qelgrid::viewer {

namespace {

constexpr double kDegreesPerRadian = 57.29577951;

}  // namespace

CellBounds rotated_cell_bounds(double x1, double x2, double y1, double y2, double dx, double dy,
                               float angle, double x0, double y0, double xc, double yc, double sx,
                               double sy, bool snap) {
  const double r = angle / kDegreesPerRadian;
  // Held as Singles, as the turned boxes have always been computed.
  const double s = static_cast<float>(std::sin(r));
  const double c = static_cast<float>(std::cos(r));
  CellBounds b;
  bool first = true;
  for (double X : {x1, x2}) {
    for (double Y : {y1, y2}) {
      const double u = (X - xc) * sx, v = (Y - yc) * sy;
      const double xr = c * u + s * v + x0;
      const double yr = -s * u + c * v + y0;
      if (first) {
        b.x_min = b.x_max = xr;
        b.y_min = b.y_max = yr;
        first = false;
      } else {
        b.x_min = std::min(b.x_min, xr);
        b.x_max = std::max(b.x_max, xr);
        b.y_min = std::min(b.y_min, yr);
        b.y_max = std::max(b.y_max, yr);
      }
    }
  }
  if (dx > 0 && dy > 0) {
    if (snap) {
      for (double* v : {&b.x_min, &b.x_max}) *v = x0 + dx * std::floor((*v - x0) / dx);
      for (double* v : {&b.y_min, &b.y_max}) *v = y0 + dy * std::floor((*v - y0) / dy);
    }
    b.nx = kestrine::base::round_half_even_to_int32((b.x_max - b.x_min) / dx);
    b.ny = kestrine::base::round_half_even_to_int32((b.y_max - b.y_min) / dy);
  }
  return b;
}

int32_t window_outcode(double x, double y, const WindowLimits& limits) {
  return qel::rect_outcode(x, y, limits, window_tolerance);
}

int32_t clip_line_to_window(double& x1, double& y1, double& x2, double& y2,
                            const WindowLimits& limits, bool& start_moved, bool& end_moved) {
  qel::ClippedEnds moved;
  const int status = qel::clip_segment_to_rect(x1, y1, x2, y2, limits, window_tolerance, &moved);
  start_moved = moved.start_moved;
  end_moved = moved.end_moved;
  return status;
}

XYLimits get_xy_array_limits(std::span<const double> xs, std::span<const double> ys) {
  const auto [xmin, xmax] = std::minmax_element(xs.begin(), xs.end());
  const auto [ymin, ymax] = std::minmax_element(ys.begin(), ys.end());
  return {*xmin, *ymin, *xmax, *ymax};
}

XYLimits get_xy_array_limits(int32_t n, const qel::HostArray1D<double>& X,
                             const qel::HostArray1D<double>& Y) {
  XYLimits b{X(1), Y(1), X(1), Y(1)};
  for (int32_t i = 2; i <= n; ++i) {
    b.xmin = std::min(b.xmin, X(i));
    b.xmax = std::max(b.xmax, X(i));
    b.ymin = std::min(b.ymin, Y(i));
    b.ymax = std::max(b.ymax, Y(i));
  }
  return b;
}

}  // namespace qelgrid::viewer

#include "qelgrid/viewer/window_clipping.h"

#include "qelplot/segment_clipping.h"

#include <algorithm>

namespace qelgrid::viewer {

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

}  // namespace qelgrid::viewer

// Points and segments against a limits array (xmin, xmax, ymin, ymax, in practice the
// display window), as the overlay drawing tests and clips its items: a point within
// 0.001 grid units outside a side still counts as inside.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace qelgrid::viewer {

using WindowLimits = std::array<double, 4>;

inline constexpr double window_tolerance = 0.001;

// 1 left of xmin, else 2 right of xmax; plus 4 below ymin, else 8 above ymax.
int32_t window_outcode(double x, double y, const WindowLimits& limits);

// 0 when some part of the segment lies in the window, its ends moved onto the window's
// sides as needed (start_moved and end_moved tell which); -1 when it lies wholly outside.
int32_t clip_line_to_window(double& x1, double& y1, double& x2, double& y2,
                            const WindowLimits& limits, bool& start_moved, bool& end_moved);

// The smallest and largest values of xs and of ys (both non-empty).
struct XYLimits {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};
XYLimits get_xy_array_limits(std::span<const double> xs, std::span<const double> ys);

}  // namespace qelgrid::viewer

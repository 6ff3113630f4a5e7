// Small geometry routines of the viewer that keep no state: the bounding box of a turned
// rectangle on a cell lattice, and points and segments against a limits array (xmin,
// xmax, ymin, ymax, in practice the display window) as the overlay drawing tests and clips
// its items, a point within 0.001 grid units outside a side still counting as inside.
#pragma once

#include "qelplot/host_array.h"

#include <array>
#include <cstdint>
#include <span>

namespace qelgrid::viewer {

struct CellBounds {
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  int32_t nx = 0, ny = 0;
};

// The bounding box of the rectangle x1..x2 by y1..y2 turned clockwise by `angle` degrees
// about (xc, yc), scaled by sx, sy and shifted to (x0, y0): each corner (X, Y) goes to
// (c u + s v + x0, -s u + c v + y0) with u = (X - xc) sx, v = (Y - yc) sy. With both cell
// sizes above 0 the box counts nx by ny cells (halves to even), and with `snap` its
// edges first move down onto the cell lattice from (x0, y0); otherwise nx = ny = 0.
CellBounds rotated_cell_bounds(double x1, double x2, double y1, double y2, double dx, double dy,
                               float angle, double x0, double y0, double xc, double yc, double sx,
                               double sy, bool snap);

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
// The same over a host's arrays X(1) .. X(n) and Y(1) .. Y(n), by the arrays' own indices
// whatever their lower bounds; X(1) and Y(1) alone for n of 1 or less. An array that does
// not hold those indices throws std::out_of_range ("Subscript out of range") to the caller.
XYLimits get_xy_array_limits(int32_t n, const qel::HostArray1D<double>& X,
                             const qel::HostArray1D<double>& Y);

}  // namespace qelgrid::viewer

// Small geometry routines of the viewer that keep no state.
#pragma once

#include <cstdint>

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

}  // namespace qelgrid::viewer

// Cohen-Sutherland clipping of a segment to an axis-parallel rectangle, shared by the
// graph control's primitives and the grid viewer's overlay drawing. The rectangle is
// xmin, xmax, ymin, ymax; a tolerance widens it on every side for the outcode, so that a
// point moved onto a side (or lying just outside it) counts as inside.
#pragma once

#include <array>

namespace qel {

using ClipRect = std::array<double, 4>;

// 1 left of xmin, else 2 right of xmax; plus 4 below ymin, else 8 above ymax.
int rect_outcode(double x, double y, const ClipRect& r, double tolerance = 0);

struct ClippedEnds {
  bool start_moved = false;
  bool end_moved = false;
};

// 0 with the end points moved onto the rectangle's sides as needed, or -1 when the
// segment lies wholly outside (the points are then left as they were). Each
// intersection uses the current, possibly already moved, end points.
int clip_segment_to_rect(double& x1, double& y1, double& x2, double& y2, const ClipRect& r,
                         double tolerance = 0, ClippedEnds* moved = nullptr);

}  // namespace qel

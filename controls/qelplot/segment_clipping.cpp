#include "qelplot/segment_clipping.h"

namespace qel {

int rect_outcode(double x, double y, const ClipRect& r, double tolerance) {
  int code = x < r[0] - tolerance ? 1 : (x > r[1] + tolerance ? 2 : 0);
  code += y < r[2] - tolerance ? 4 : (y > r[3] + tolerance ? 8 : 0);
  return code;
}

int clip_segment_to_rect(double& x1, double& y1, double& x2, double& y2, const ClipRect& r,
                         double tolerance, ClippedEnds* moved) {
  ClippedEnds ends;
  int c1 = rect_outcode(x1, y1, r, tolerance), c2 = rect_outcode(x2, y2, r, tolerance);
  double ax = x1, ay = y1, bx = x2, by = y2;
  while (c1 != 0 || c2 != 0) {
    if (c1 & c2) return -1;
    const int c = c1 != 0 ? c1 : c2;
    double x = 0, y = 0;
    // The lowest set bit decides; a crossed side is never parallel to the segment, so
    // the difference divided by is not 0.
    if (c & 1) {
      x = r[0];
      y = ay + (r[0] - ax) * (by - ay) / (bx - ax);
    } else if (c & 2) {
      x = r[1];
      y = ay + (r[1] - ax) * (by - ay) / (bx - ax);
    } else if (c & 4) {
      y = r[2];
      x = ax + (r[2] - ay) * (bx - ax) / (by - ay);
    } else {
      y = r[3];
      x = ax + (r[3] - ay) * (bx - ax) / (by - ay);
    }
    if (c == c1) {
      ax = x;
      ay = y;
      ends.start_moved = true;
      c1 = rect_outcode(ax, ay, r, tolerance);
    } else {
      bx = x;
      by = y;
      ends.end_moved = true;
      c2 = rect_outcode(bx, by, r, tolerance);
    }
  }
  x1 = ax;
  y1 = ay;
  x2 = bx;
  y2 = by;
  if (moved) *moved = ends;
  return 0;
}

}  // namespace qel

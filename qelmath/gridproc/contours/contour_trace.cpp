#include "gridproc/contours/contour_trace.h"

#include <cmath>

namespace qel::gridproc {

float edge_crossing_fraction(float p0f, float p1f, float p2f, float p3f, float ztol) {
  const double p0 = p0f, p1 = p1f, p2 = p2f, p3 = p3f;
  if (std::fabs(p1) <= ztol) return 0.0f;
  if (std::fabs(p2) <= ztol) return 1.0f;
  if (p1 * p2 >= 0) return 0.0f;
  const double m0 = (p2 - p0) / 2;
  const double b = (p2 - 2 * p1 + p0) / 2;
  const double a = (p3 - 2 * p2 + p1) / 2 - b;
  auto cubic = [&](double t) { return ((t - 1) * a + b) * t * t + m0 * t + p1; };
  double lo = 0, hi = 1, plo = p1, phi = p2;
  for (int step = 0; step < 5; ++step) {
    const double m = (lo + hi) / 2;
    const double pm = cubic(m);
    if (pm == 0) return static_cast<float>(m);
    if (plo * pm < 0) {
      hi = m;
      phi = pm;
    } else {
      lo = m;
      plo = pm;
    }
  }
  return static_cast<float>((lo * phi - hi * plo) / (phi - plo));
}

ContourDirection contour_exit(ContourDirection entered, float tl, float tr, float bl, float br) {
  const float m = (tl + tr + bl + br) * 0.25f;
  auto neg = [](float a, float b) { return a * b < 0.0f; };
  switch (entered) {
    case HEADING_SOUTH:
      if (neg(bl, tr)) return neg(bl, br) ? HEADING_SOUTH : HEADING_EAST;
      return neg(tl, br) || neg(m, tl) ? HEADING_WEST : HEADING_EAST;
    case HEADING_NORTH:
      if (neg(tl, br)) return neg(tl, tr) ? HEADING_NORTH : HEADING_EAST;
      return neg(bl, tr) || neg(m, bl) ? HEADING_WEST : HEADING_EAST;
    case HEADING_EAST:
      if (neg(tl, br)) return neg(tl, tr) ? HEADING_NORTH : HEADING_EAST;
      return neg(bl, tr) || neg(m, bl) ? HEADING_SOUTH : HEADING_NORTH;
    case HEADING_WEST:
    default:
      if (neg(tl, br)) return neg(bl, br) ? HEADING_SOUTH : HEADING_WEST;
      return neg(bl, tr) || neg(m, tr) ? HEADING_NORTH : HEADING_SOUTH;
  }
}

float segment_gradient(float tl, float tr, float bl, float br, int32_t c, int32_t r, double u,
                       double v, double x, double y, double dx, double dy) {
  const double b = double{br} + tl - tr - bl;
  const double cm = (u + x) / 2 - c;
  const double rm = (v + y) / 2 - r;
  const double fc = double{tr} - tl + rm * b;
  const double fr = double{bl} - tl + cm * b;
  const double s = std::sqrt((x - u) * (x - u) + (y - v) * (y - v));
  if (!(s > 0)) return 0.0f;
  const auto q = static_cast<float>(std::fabs((y - v) * fc - (x - u) * fr) / s);
  return static_cast<float>(std::sqrt(2.0 / (dx * dx + dy * dy)) * q);
}

}  // namespace qel::gridproc

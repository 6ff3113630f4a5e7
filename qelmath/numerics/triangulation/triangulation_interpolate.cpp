// Linear interpolation in the triangle that holds a point, with the hull values
// extended outside the triangulation.
#include "numerics/triangulation/triangulation.h"

namespace qel::tri {

template <typename T>
bool barycentric(T px, T py, T x1, T x2, T x3, T y1, T y2, T y3, T b[3]) {
  const T a = (x3 - x2) * (y1 - y3) - (x1 - x3) * (y3 - y2);
  if (a == 0) return false;
  b[0] = ((x3 - x2) * (py - y2) - (y3 - y2) * (px - x2)) / a;
  b[1] = ((x1 - x3) * (py - y1) - (y1 - y3) * (px - x1)) / a;
  b[2] = ((py - y1) * (x2 - x1) - (px - x1) * (y2 - y1)) / a;
  return true;
}

template <typename T>
Interpolated interpolate(int32_t n, T px, T py, Nodes<T> p, const T* z, ConstLists m,
                         int32_t& istart, T& pz) {
  Interpolated r;
  pz = 0;
  if (n < 3 || istart < 1 || istart > n) {
    r.ier = -1;
    return r;
  }
  r.where = find_triangle<T>(istart, px, py, n, p, m);
  if (r.where.failed) {
    r.ier = kSearchFailed;
    return r;
  }
  const int32_t i1 = r.where.i1, i2 = r.where.i2, i3 = r.where.i3;
  if (i1 == 0) {
    r.ier = -2;
    return r;
  }
  istart = i1;
  const auto zv = [&](int32_t k) { return z[k - 1]; };

  if (i3 != 0) {
    T b[3];
    if (!barycentric<T>(px, py, p.x(i1), p.x(i2), p.x(i3), p.y(i1), p.y(i2), p.y(i3), b)) {
      r.ier = -2;
      return r;
    }
    pz = b[0] * zv(i1) + b[1] * zv(i2) + b[2] * zv(i3);
    r.ier = 0;
    return r;
  }

  // Outside: walk clockwise along the hull from the rightmost visible node until the
  // point's projection stops moving forward. Every step brings n1 closer to P; the cap
  // only guards a damaged structure.
  int32_t n1 = i1;
  for (int32_t steps = 0; steps <= n; ++steps) {
    const int32_t n2 = -m.list(m.last(n1));
    if (n2 < 1 || n2 > n) break;
    const T d1 = (p.x(n2) - p.x(n1)) * (px - p.x(n1)) + (p.y(n2) - p.y(n1)) * (py - p.y(n1));
    if (d1 <= 0) {
      pz = zv(n1);
      r.ier = 1;
      return r;
    }
    const T d2 = (px - p.x(n2)) * (p.x(n1) - p.x(n2)) + (py - p.y(n2)) * (p.y(n1) - p.y(n2));
    if (d2 > 0) {
      const T dx = p.x(n1) - p.x(n2), dy = p.y(n1) - p.y(n2);
      const T t = d1 / (dx * dx + dy * dy);
      pz = (T(1) - t) * zv(n1) + t * zv(n2);
      r.ier = 1;
      return r;
    }
    n1 = n2;
  }
  r.ier = kSearchFailed;
  return r;
}

template bool barycentric<double>(double, double, double, double, double, double, double, double,
                                  double*);
template bool barycentric<float>(float, float, float, float, float, float, float, float, float*);
template Interpolated interpolate<double>(int32_t, double, double, Nodes<double>, const double*,
                                          ConstLists, int32_t&, double&);
template Interpolated interpolate<float>(int32_t, float, float, Nodes<float>, const float*,
                                         ConstLists, int32_t&, float&);

}  // namespace qel::tri

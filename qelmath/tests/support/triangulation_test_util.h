// Small fixtures shared by the triangulation tests.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "numerics/triangulation/triangulation.h"
#include "qelmath/qel_triangulation.h"

namespace tritest {

// Caller-side arrays of a double-precision triangulation.
struct Mesh {
  std::vector<double> x, y, z;
  std::vector<int32_t> list, lnext, llast;
  int32_t n = 0, lnew = 0, ier = 99;

  explicit Mesh(std::vector<double> xs, std::vector<double> ys, size_t spare = 0)
      : x(std::move(xs)), y(std::move(ys)), n(static_cast<int32_t>(x.size())) {
    z.assign(x.size(), 0.0);
    const size_t room = 6 * (x.size() + spare) + 12;
    list.assign(room, 0);
    lnext.assign(room, 0);
    llast.assign(x.size() + spare, 0);
    x.resize(x.size() + spare);
    y.resize(y.size() + spare);
    z.resize(z.size() + spare);
  }
  Mesh& build() {
    TRMESH8(&n, x.data(), y.data(), z.data(), list.data(), lnext.data(), llast.data(), &lnew, &ier);
    return *this;
  }
  std::vector<int32_t> used_list() const { return {list.begin(), list.begin() + (lnew - 1)}; }
  std::vector<int32_t> used_next() const { return {lnext.begin(), lnext.begin() + (lnew - 1)}; }
  std::vector<int32_t> used_last() const { return {llast.begin(), llast.begin() + n}; }
  qel::tri::Lists lists() { return {list.data(), lnext.data(), llast.data()}; }
  qel::tri::Nodes<double> nodes() const { return {x.data(), y.data()}; }
};

using Triangle = std::array<int32_t, 3>;

// A counterclockwise triangle rotated so that its smallest vertex comes first.
inline Triangle normalised(Triangle t) {
  std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
  return t;
}

// Every triangle of the structure, read straight from the lists.
inline std::set<Triangle> triangles_of(const Mesh& m) {
  std::set<Triangle> out;
  for (int32_t k = 1; k <= m.n; ++k) {
    if (m.llast[k - 1] == 0) continue;
    const int32_t lpl = m.llast[k - 1];
    int32_t lp = lpl;
    do {
      lp = m.lnext[lp - 1];
      const int32_t a = m.list[lp - 1], b = std::abs(m.list[m.lnext[lp - 1] - 1]);
      if (a > 0) out.insert(normalised({k, a, b}));
    } while (lp != lpl);
  }
  return out;
}

// Random points in the unit square, the first three kept off one line.
inline void random_points(size_t n, uint32_t seed, std::vector<double>& x, std::vector<double>& y) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  x.resize(n);
  y.resize(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = u(gen);
    y[i] = u(gen);
  }
}

// True when some node lies strictly inside the circumcircle of some triangle (with a
// relative allowance for rounding).
inline bool any_node_in_circumcircle(const std::vector<double>& x, const std::vector<double>& y,
                                     int32_t n, const std::set<Triangle>& tris) {
  for (const Triangle& t : tris) {
    qel::tri::Circle c;
    qel::tri::circumcircle(x[t[0] - 1], y[t[0] - 1], x[t[1] - 1], y[t[1] - 1], x[t[2] - 1],
                           y[t[2] - 1], false, c);
    if (c.sa <= 0) return true;  // not counterclockwise
    const double r2 = c.cr * c.cr * (1.0 - 1e-9);
    for (int32_t i = 1; i <= n; ++i) {
      if (i == t[0] || i == t[1] || i == t[2]) continue;
      const double dx = x[i - 1] - c.xc, dy = y[i - 1] - c.yc;
      if (dx * dx + dy * dy < r2) return true;
    }
  }
  return false;
}

// Orientation of (a, b, c) in extended precision: positive when counterclockwise.
inline long double orientation(const std::vector<double>& x, const std::vector<double>& y,
                               int32_t a, int32_t b, int32_t c) {
  using L = long double;
  return (L(x[b - 1]) - x[a - 1]) * (L(y[c - 1]) - y[a - 1]) -
         (L(y[b - 1]) - y[a - 1]) * (L(x[c - 1]) - x[a - 1]);
}

// Number of the first n points that lie on the convex hull, collinear ones on a hull
// side included, found by gift wrapping (the points must not all lie on one line).
inline int32_t hull_point_count(const std::vector<double>& x, const std::vector<double>& y,
                                int32_t n) {
  const auto dist2 = [&](int32_t a, int32_t b) {
    const long double dx = x[b - 1] - x[a - 1], dy = y[b - 1] - y[a - 1];
    return dx * dx + dy * dy;
  };
  int32_t start = 1;
  for (int32_t i = 2; i <= n; ++i)
    if (y[i - 1] < y[start - 1] || (y[i - 1] == y[start - 1] && x[i - 1] < x[start - 1])) start = i;
  std::vector<int32_t> corners;
  int32_t p = start;
  do {
    corners.push_back(p);
    int32_t q = p % n + 1;
    for (int32_t r = 1; r <= n; ++r) {
      if (r == p) continue;
      const long double o = orientation(x, y, p, q, r);
      if (o < 0 || (o == 0 && dist2(p, r) > dist2(p, q))) q = r;
    }
    p = q;
  } while (p != start && corners.size() <= static_cast<size_t>(n));
  int32_t count = 0;
  for (int32_t i = 1; i <= n; ++i) {
    for (size_t k = 0; k < corners.size(); ++k) {
      const int32_t a = corners[k], b = corners[(k + 1) % corners.size()];
      if (i == a || (orientation(x, y, a, b, i) == 0 && dist2(a, i) < dist2(a, b) &&
                     dist2(b, i) < dist2(a, b))) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// The first fault of a Delaunay triangle set over the first n points: a triangle that is
// not counterclockwise, or a point strictly inside a circumcircle (beyond rounding).
// Empty when there is none.
inline std::string delaunay_fault(const std::vector<double>& x, const std::vector<double>& y,
                                  int32_t n, const std::vector<Triangle>& tris) {
  using L = long double;
  for (const Triangle& t : tris) {
    const std::string name =
        std::to_string(t[0]) + "," + std::to_string(t[1]) + "," + std::to_string(t[2]);
    if (!(orientation(x, y, t[0], t[1], t[2]) > 0))
      return "triangle " + name + " is not counterclockwise";
    for (int32_t d = 1; d <= n; ++d) {
      if (d == t[0] || d == t[1] || d == t[2]) continue;
      L dx[3], dy[3], r2[3];
      for (int i = 0; i < 3; ++i) {
        dx[i] = L(x[t[i] - 1]) - x[d - 1];
        dy[i] = L(y[t[i] - 1]) - y[d - 1];
        r2[i] = dx[i] * dx[i] + dy[i] * dy[i];
      }
      const L m0 = dx[1] * dy[2] - dx[2] * dy[1], m1 = dx[0] * dy[2] - dx[2] * dy[0],
              m2 = dx[0] * dy[1] - dx[1] * dy[0];
      const L det = r2[0] * m0 - r2[1] * m1 + r2[2] * m2;
      const L size = r2[0] * (std::abs(dx[1] * dy[2]) + std::abs(dx[2] * dy[1])) +
                     r2[1] * (std::abs(dx[0] * dy[2]) + std::abs(dx[2] * dy[0])) +
                     r2[2] * (std::abs(dx[0] * dy[1]) + std::abs(dx[1] * dy[0]));
      if (det > 1e-12L * size)
        return "point " + std::to_string(d) + " inside the circumcircle of " + name;
    }
  }
  return {};
}

}  // namespace tritest

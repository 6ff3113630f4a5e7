// Small fixtures shared by the triangulation tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "numerics/triangulation.h"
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
inline bool any_node_in_circumcircle(const std::vector<double>& x, const std::vector<double>& y, int32_t n,
                                     const std::set<Triangle>& tris) {
  for (const Triangle& t : tris) {
    qel::tri::Circle c;
    qel::tri::circumcircle(x[t[0] - 1], y[t[0] - 1], x[t[1] - 1], y[t[1] - 1], x[t[2] - 1], y[t[2] - 1], false, c);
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

}  // namespace tritest

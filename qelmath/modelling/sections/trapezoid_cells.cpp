#include "modelling/sections/trapezoid_cells.h"

#include <algorithm>
#include <cmath>

namespace qel::sections {
namespace {

// Signed distance of p from edge e at node (i, j), positive to the right of its direction.
double distance(const TrapezoidMesh& m, int32_t i, int32_t j, int e, double x, double y) {
  return m.line(i, j, e, 1) * x + m.line(i, j, e, 2) * y + m.line(i, j, e, 3);
}

// Stores the line through a -> b; false (entry untouched) for a zero-length edge.
bool store_line(const TrapezoidMesh& m, int32_t i, int32_t j, int e, double xa, double ya,
                double xb, double yb) {
  const double dx = xb - xa, dy = yb - ya;
  const double len = std::sqrt(dy * dy + dx * dx);
  if (!(len > 0.0)) return false;
  m.line(i, j, e, 1) = dy / len;
  m.line(i, j, e, 2) = -dx / len;
  m.line(i, j, e, 3) = -(dy * xa - dx * ya) / len;
  return true;
}

double edge_length(const TrapezoidMesh& m, int32_t i0, int32_t j0, int32_t i1, int32_t j1) {
  return std::hypot(m.node(i1, j1, 1) - m.node(i0, j0, 1), m.node(i1, j1, 2) - m.node(i0, j0, 2));
}

bool table_empty(const TrapezoidMesh& m) {
  return m.line(1, 1, 1, 1) == 0.0 && m.line(1, 1, 1, 2) == 0.0;
}

// Candidate cells along one axis: lo is the first cell whose upper node line reaches c,
// hi the last whose lower node line starts at or before c. `least(k)` and `greatest(k)`
// are the extents of node line k; `from` is the previous cell (< 1: none).
struct Candidates {
  int32_t lo, hi;
};
template <typename Least, typename Greatest>
Candidates candidates(int32_t n, int32_t from, double c, Least least, Greatest greatest) {
  int32_t lo, hi;
  if (from >= 1 && from <= n) {
    lo = from;
    if (greatest(lo) >= c) {
      while (lo > 1 && greatest(lo) >= c) --lo;
    } else {
      while (lo < n && greatest(lo + 1) < c) ++lo;
    }
    hi = from;
    if (least(hi) > c) {
      while (hi > 1 && least(hi) > c) --hi;
    } else {
      while (hi < n && least(hi) <= c) ++hi;
    }
  } else {
    lo = 1;
    while (lo < n && greatest(lo + 1) < c) ++lo;
    hi = n;
    while (hi > 1 && least(hi) > c) --hi;
  }
  return {lo, hi};
}

}  // namespace

double cnv_trapezoid(const TrapezoidMesh& m) {
  const int32_t nx = m.nx, ny = m.ny;
  const double big =
      std::max({std::fabs(m.node(1, 1, 1)), std::fabs(m.node(1, 1, 2)),
                std::fabs(m.node(nx + 1, ny + 1, 1)), std::fabs(m.node(nx + 1, ny + 1, 2))});
  double tol = 1000.0;
  while (tol / 10.0 + big > big) tol /= 10.0;
  for (int32_t j = 1; j <= ny + 1; ++j) {
    double xa = m.node(1, j, 1), ya = m.node(1, j, 2);
    for (int32_t i = 1; i <= nx; ++i) {
      const double xb = m.node(i + 1, j, 1), yb = m.node(i + 1, j, 2);
      if (store_line(m, i, j, 1, xa, ya, xb, yb)) {
        xa = xb;
        ya = yb;
      }
    }
  }
  for (int32_t i = 1; i <= nx + 1; ++i) {
    double xa = m.node(i, 1, 1), ya = m.node(i, 1, 2);
    for (int32_t j = 1; j <= ny; ++j) {
      const double xb = m.node(i, j + 1, 1), yb = m.node(i, j + 1, 2);
      if (store_line(m, i, j, 2, xa, ya, xb, yb)) {
        xa = xb;
        ya = yb;
      }
    }
  }
  return tol;
}

bool in_trapezoid(const TrapezoidMesh& m, double xp, double yp, int32_t ix, int32_t iy,
                  double tol) {
  return distance(m, ix, iy, 1, xp, yp) <= tol && distance(m, ix + 1, iy, 2, xp, yp) <= tol &&
         -distance(m, ix, iy + 1, 1, xp, yp) <= tol && -distance(m, ix, iy, 2, xp, yp) <= tol;
}

void find_trapezoid(const TrapezoidMesh& m, double xp, double yp, int32_t& ix, int32_t& iy,
                    double& tol) {
  if (tol <= 0.0 || table_empty(m)) tol = cnv_trapezoid(m);
  const double dx = xp - m.node(1, 1, 1), dy = yp - m.node(1, 1, 2);
  const double u = dx * m.cosrot - dy * m.sinrot;
  const double v = dx * m.sinrot + dy * m.cosrot;
  if (u < m.col(1, 3) || u > m.col(m.nx + 1, 4)) {
    ix = -1;
    return;
  }
  if (v < m.row(1, 3) || v > m.row(m.ny + 1, 4)) {
    iy = -1;
    return;
  }
  // A previous cell outside the mesh is no start (its edges are not in the table).
  const bool had_x = ix >= 1 && ix <= m.nx, had_y = iy >= 1 && iy <= m.ny;
  if (had_x && had_y && in_trapezoid(m, xp, yp, ix, iy, tol)) return;

  const Candidates ci = candidates(
      m.nx, had_x ? ix : -1, u, [&](int32_t k) { return m.col(k, 3); },
      [&](int32_t k) { return m.col(k, 4); });
  const Candidates cj = candidates(
      m.ny, had_y ? iy : -1, v, [&](int32_t k) { return m.row(k, 3); },
      [&](int32_t k) { return m.row(k, 4); });
  for (int32_t i = ci.lo; i <= ci.hi; ++i) {
    for (int32_t j = cj.lo; j <= cj.hi; ++j) {
      if (in_trapezoid(m, xp, yp, i, j, tol)) {
        ix = i;
        iy = j;
        return;
      }
    }
  }
  ix = -1;
  iy = -1;
}

CellFractions trapezoid_fractions(const TrapezoidMesh& m, double xp, double yp, int32_t ix,
                                  int32_t iy) {
  CellFractions f;
  f.fx = distance(m, ix, iy, 2, xp, yp) / edge_length(m, ix, iy, ix + 1, iy);
  f.fy = -distance(m, ix, iy, 1, xp, yp) / edge_length(m, ix, iy, ix, iy + 1);
  return f;
}

}  // namespace qel::sections

#include "modelling/sections/block_interpolation.h"

#include <array>
#include <cmath>
#include <span>

#include "numerics/catmull_rom.h"
#include "numerics/cubic_spline.h"

namespace qel::sections {
namespace {

constexpr double kCubicReach = 0.001;  // how far outside the mesh the Catmull-Rom forms accept
constexpr double kLogOfNothing = -8.0;

// The usable node range along each axis: the whole mesh, or without the padding cells.
struct Reach {
  int32_t x_lo, x_hi, y_lo, y_hi, z_top, z_bottom;
};
Reach reach_of(const BlockModel& m, bool padded) {
  if (!padded) return {1, m.nx + 1, 1, m.ny + 1, 1, m.nz + 1};
  return {m.pad.xl + 1,        m.nx + 1 - m.pad.xr, m.pad.yl + 1,
          m.ny + 1 - m.pad.yh, m.pad.zt + 1,        m.nz + 1 - m.pad.zb};
}

bool within(const BlockModel& m, const Reach& r, double xp, double yp, double zp, double tol) {
  return xp >= m.xn(r.x_lo) - tol && xp <= m.xn(r.x_hi) + tol && yp >= m.yn(r.y_lo) - tol &&
         yp <= m.yn(r.y_hi) + tol && zp >= m.zn(r.z_bottom) - tol && zp <= m.zn(r.z_top) + tol;
}

// Cell of c among n cells with n + 1 increasing boundaries; the edge cell outside.
int32_t cell_along(const double* nodes, int32_t n, double c) {
  const Interval r = interv(std::span(nodes, static_cast<size_t>(n) + 1), c);
  return r.flag == 1 || r.left > n ? n : r.left;
}

// Layer of an elevation among n layers with n + 1 decreasing boundaries; the edge layer
// outside.
int32_t layer_along(const double* nodes, int32_t n, double z) {
  const Interval r = rinterv(std::span(nodes, static_cast<size_t>(n) + 1), z);
  return r.flag == 1 || r.left > n ? n : r.left;
}

bool enough_cells(const BlockModel& m) { return m.nx >= 2 && m.ny >= 2 && m.nz >= 2; }

int32_t clamp_index(int32_t i, int32_t n) { return i < 1 ? 1 : (i > n ? n : i); }

std::array<int32_t, 4> around(int32_t base, int32_t n) {
  return {clamp_index(base - 1, n), clamp_index(base, n), clamp_index(base + 1, n),
          clamp_index(base + 2, n)};
}

// Catmull-Rom in double precision, written as the sum of its parts.
double catmull_rom(const std::array<double, 4>& p, double t) {
  const double d0 = p[2] - 2.0 * p[1] + p[0];
  const double d1 = p[3] - 2.0 * p[2] + p[1];
  return p[1] + t * (p[2] - p[0]) / 2.0 + t * t * d0 / 2.0 + t * t * (t - 1.0) * (d1 - d0) / 2.0;
}

// Fills dummies from nearer the point outwards, so none enters the cubic: the second
// value from the cell's own value, then the third, first and fourth from their neighbour.
template <typename T>
void fill_dummies(std::array<T, 4>& p, T own) {
  auto dummy = [](T v) { return !(v > static_cast<T>(kDummyBelow)); };
  if (dummy(p[1])) p[1] = own;
  if (dummy(p[2])) p[2] = p[1];
  if (dummy(p[0])) p[0] = p[1];
  if (dummy(p[3])) p[3] = p[2];
}

}  // namespace

float bicubic_cell_interpolation(int32_t type, int32_t ipad, double xp, double yp, double zp,
                                 const BlockModel& m, CellIndex& cell) {
  if (!within(m, reach_of(m, ipad > 0), xp, yp, zp, kCubicReach)) return kNoValue;
  cell.ix = cell_along(m.xnode, m.nx, xp);
  cell.iy = cell_along(m.ynode, m.ny, yp);
  cell.iz = layer_along(m.znode, m.nz, zp);
  const float own = m.value(cell.ix, cell.iy, cell.iz);
  if (type == 0 || !has_value(own)) return own;
  if (!enough_cells(m)) return kNoValue;

  const int32_t ix = cell.ix, iy = cell.iy, iz = cell.iz;
  const int32_t i0 = (ix > 1 && xp < m.xc(ix) - kCubicReach) || ix == m.nx ? ix - 1 : ix;
  const int32_t j0 = (iy > 1 && yp < m.yc(iy) - kCubicReach) || iy == m.ny ? iy - 1 : iy;
  const int32_t k0 = (iz > 1 && zp > m.zc(iz) + kCubicReach) || iz == m.nz ? iz - 1 : iz;
  const double tx = (xp - m.xc(i0)) / (m.xc(i0 + 1) - m.xc(i0));
  const double ty = (yp - m.yc(j0)) / (m.yc(j0 + 1) - m.yc(j0));
  const double tz = (zp - m.zc(k0)) / (m.zc(k0 + 1) - m.zc(k0));
  const auto xi = around(i0, m.nx), yj = around(j0, m.ny), zk = around(k0, m.nz);
  const bool transformed = type != 1;

  std::array<double, 4> along_x;
  for (int a = 0; a < 4; ++a) {
    std::array<double, 4> along_y;
    for (int b = 0; b < 4; ++b) {
      std::array<double, 4> p;
      for (int d = 0; d < 4; ++d) p[d] = m.value(xi[a], yj[b], zk[d]);
      fill_dummies(p, double{own});
      if (transformed) {
        for (double& v : p) v = std::asinh(v);
      }
      along_y[b] = catmull_rom(p, tz);
    }
    along_x[a] = catmull_rom(along_y, ty);
  }
  float value = static_cast<float>(catmull_rom(along_x, tx));
  if (transformed) value = std::sinh(value);
  return value;
}

float bilinear_cell_interpolation(int32_t type, int32_t ipad, double xp, double yp, double zp,
                                  const BlockModel& m, CellIndex& cell) {
  if (ipad > 0 && !within(m, reach_of(m, true), xp, yp, zp, 0.0)) return kNoValue;
  const Interval rx = interv(std::span(m.xnode, static_cast<size_t>(m.nx) + 1), xp);
  const Interval ry = interv(std::span(m.ynode, static_cast<size_t>(m.ny) + 1), yp);
  const Interval rz = rinterv(std::span(m.znode, static_cast<size_t>(m.nz) + 1), zp);
  if (rx.flag != 0 || ry.flag != 0 || rz.flag != 0) return kNoValue;
  cell = {rx.left, ry.left, rz.left};
  const float own = m.value(cell.ix, cell.iy, cell.iz);
  if (!has_value(own)) return kNoValue;
  if (type == 0) return own;
  if (!enough_cells(m)) return kNoValue;

  auto base = [](int32_t i, int32_t n, bool before_centre) {
    if (i <= 1) return 1;
    if (i >= n) return n - 1;
    return before_centre ? i - 1 : i;
  };
  const int32_t i0 = base(cell.ix, m.nx, m.xc(cell.ix) > xp);
  const int32_t j0 = base(cell.iy, m.ny, m.yc(cell.iy) > yp);
  const int32_t k0 = base(cell.iz, m.nz, zp > m.zc(cell.iz));
  cell = {i0, j0, k0};
  // No extrapolation upward above the top layer's centre.
  const bool vertical = !(k0 == 1 && zp >= m.zc(1));

  const double dx = m.xc(i0 + 1) - m.xc(i0), dy = m.yc(j0 + 1) - m.yc(j0),
               dz = m.zc(k0 + 1) - m.zc(k0);
  const double wx1 = (xp - m.xc(i0)) / dx, wx0 = (m.xc(i0 + 1) - xp) / dx;
  const double wy1 = (yp - m.yc(j0)) / dy, wy0 = (m.yc(j0 + 1) - yp) / dy;
  const double wz1 = (zp - m.zc(k0)) / dz, wz0 = (m.zc(k0 + 1) - zp) / dz;

  // c[di][dj][dk] is the corner (i0 + di, j0 + dj, k0 + dk).
  double c[2][2][2];
  bool ok[2][2][2];
  int valid = 0;
  for (int di = 0; di < 2; ++di) {
    for (int dj = 0; dj < 2; ++dj) {
      for (int dk = 0; dk < 2; ++dk) {
        const float v = m.value(i0 + di, j0 + dj, k0 + dk);
        ok[di][dj][dk] = has_value(v);
        double w = v;
        if (ok[di][dj][dk] && type != 1) w = v > 0.0f ? std::log10(double{v}) : kLogOfNothing;
        c[di][dj][dk] = w;
        valid += ok[di][dj][dk] ? 1 : 0;
      }
    }
  }

  double result;
  if (valid == 8) {
    auto single = [](double v) { return double{static_cast<float>(v)}; };
    const double a = single(wx0 * c[0][0][0] + wx1 * c[1][0][0]);
    const double b = single(wx0 * c[0][1][0] + wx1 * c[1][1][0]);
    const double cc = single(wx0 * c[0][0][1] + wx1 * c[1][0][1]);
    const double d = single(wx0 * c[0][1][1] + wx1 * c[1][1][1]);
    const double e = single(wy0 * a + wy1 * b);
    const double f = single(wy0 * cc + wy1 * d);
    result = vertical ? wz0 * e + wz1 * f : e;
  } else if (!ok[0][0][0]) {
    // The gradients are taken from the base corner; without it there is nothing to
    // extrapolate from.
    return kNoValue;
  } else if (valid == 1) {
    result = c[0][0][0];
  } else {
    // Mean slope over the edges of each direction whose two corners hold values.
    auto slope = [&](auto corner_pair, double span) {
      double sum = 0.0;
      int n = 0;
      for (int e = 0; e < 4; ++e) {
        const auto [lo, hi] = corner_pair(e);
        if (ok[lo[0]][lo[1]][lo[2]] && ok[hi[0]][hi[1]][hi[2]]) {
          sum += (c[hi[0]][hi[1]][hi[2]] - c[lo[0]][lo[1]][lo[2]]) / span;
          ++n;
        }
      }
      return n > 0 ? sum / n : 0.0;
    };
    using Corner = std::array<int, 3>;
    using Pair = std::pair<Corner, Corner>;
    // Edge e runs along one axis; the other two offsets come from the bits of e.
    const double gx = slope([](int e) { return Pair{{0, e & 1, e >> 1}, {1, e & 1, e >> 1}}; }, dx);
    const double gy = slope([](int e) { return Pair{{e & 1, 0, e >> 1}, {e & 1, 1, e >> 1}}; }, dy);
    const double gz = slope([](int e) { return Pair{{e & 1, e >> 1, 0}, {e & 1, e >> 1, 1}}; }, dz);
    result = c[0][0][0] + gx * (xp - m.xc(i0)) + gy * (yp - m.yc(j0)) + gz * (zp - m.zc(k0));
  }
  float value = static_cast<float>(result);
  if (type != 1) value = std::pow(10.0f, value);
  return value;
}

float bicubic_cell_interpolation_old(int32_t type, int32_t ipad, double xp, double yp, double zp,
                                     const BlockModel& m, CellIndex& cell) {
  if (type == 0) return kNoValue;
  if (ipad > 0 && !within(m, reach_of(m, true), xp, yp, zp, kCubicReach)) return kNoValue;
  if (!enough_cells(m)) return kNoValue;

  // The lower bracketing centre (one below the last beyond the last centre) and the cell
  // reported for the point: the next centre when the point is within reach of it.
  struct Bracket {
    int32_t base, cell;
  };
  auto bracket = [](const Interval& r, int32_t n, auto centre, double c, bool decreasing) {
    if (r.flag == 1) return Bracket{n - 1, n};
    const int32_t base = r.flag == -1 ? 1 : r.left;
    const double gap = decreasing ? c - centre(base + 1) : centre(base + 1) - c;
    return Bracket{base, gap < kCubicReach ? base + 1 : base};
  };
  const Bracket bx = bracket(
      interv(std::span(m.xcell, static_cast<size_t>(m.nx)), xp), m.nx,
      [&](int32_t i) { return m.xc(i); }, xp, false);
  const Bracket by = bracket(
      interv(std::span(m.ycell, static_cast<size_t>(m.ny)), yp), m.ny,
      [&](int32_t j) { return m.yc(j); }, yp, false);
  const Bracket bz = bracket(
      rinterv(std::span(m.zcell, static_cast<size_t>(m.nz)), zp), m.nz,
      [&](int32_t k) { return m.zc(k); }, zp, true);
  cell = {bx.cell, by.cell, bz.cell};
  const float own = m.value(cell.ix, cell.iy, cell.iz);
  if (!has_value(own)) return kNoValue;

  const auto tx = static_cast<float>((xp - m.xc(bx.base)) / (m.xc(bx.base + 1) - m.xc(bx.base)));
  const auto ty = static_cast<float>((yp - m.yc(by.base)) / (m.yc(by.base + 1) - m.yc(by.base)));
  const auto tz = static_cast<float>((zp - m.zc(bz.base)) / (m.zc(bz.base + 1) - m.zc(bz.base)));
  const auto xi = around(bx.base, m.nx), yj = around(by.base, m.ny), zk = around(bz.base, m.nz);
  const bool transformed = type != 1;

  std::array<float, 4> along_z;
  for (int d = 0; d < 4; ++d) {
    std::array<float, 4> along_y;
    for (int b = 0; b < 4; ++b) {
      std::array<float, 4> p;
      for (int a = 0; a < 4; ++a) p[a] = m.value(xi[a], yj[b], zk[d]);
      fill_dummies(p, own);
      if (transformed) {
        for (float& v : p) v = v > 0.0f ? std::log(v) : static_cast<float>(kLogOfNothing);
      }
      along_y[b] = catmull_rom_single(p[0], p[1], p[2], p[3], tx);
    }
    along_z[d] = catmull_rom_single(along_y[0], along_y[1], along_y[2], along_y[3], ty);
  }
  float value = catmull_rom_single(along_z[0], along_z[1], along_z[2], along_z[3], tz);
  if (transformed) value = std::exp(value);
  return value;
}

}  // namespace qel::sections

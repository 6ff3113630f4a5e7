#include "modelling/sections/model_section.h"

#include <algorithm>
#include <cmath>

#include "gridio/grid_writers.h"
#include "modelling/sections/block_interpolation.h"
#include "numerics/cubic_spline.h"

namespace qel::sections {
namespace {

constexpr double kNodeReach = 0.01;  // how far outside the usable mesh a node is still located

bool mode_in(int32_t mode, std::initializer_list<int32_t> modes) {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}
bool known_mode(int32_t mode) {
  return mode_in(mode, {-1, 0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24});
}
bool plane_mode(int32_t mode) { return mode_in(mode, {4, 14, 24}); }
bool plan_mode(int32_t mode) { return mode_in(mode, {-1, 2, 3, 12, 13, 22, 23}); }
bool fixed_column_mode(int32_t mode) { return mode_in(mode, {0, 10, 20}); }
bool fixed_row_mode(int32_t mode) { return mode_in(mode, {1, 11, 21}); }
bool in_range(int32_t i, int32_t n) { return i >= 1 && i <= n; }

// Cell along increasing boundaries nodes[0..n] with pads excluded at both ends; -1
// outside the usable range widened by 0.01.
int32_t horizontal_cell(const double* nodes, int32_t n, int32_t pad_lo, int32_t pad_hi, double c) {
  const double lo = nodes[pad_lo] - kNodeReach, hi = nodes[n - pad_hi] + kNodeReach;
  if (!(c >= lo && c < hi)) return -1;
  const Interval r = interv(std::span(nodes, static_cast<size_t>(n) + 1), c);
  if (r.flag == -1) return 1;
  return r.left > n ? n : r.left;
}

// The interval an elevation must lie in before its layer is looked up.
struct Acceptance {
  double lo, hi;
  bool hi_inclusive;
};

Acceptance acceptance_of(const SectionRequest& req, const BlockModel& m) {
  const double bottom = m.zn(m.nz + 1 - m.pad.zb), top = m.zn(m.pad.zt + 1);
  if (req.deformed && mode_in(req.mode, {12, 22})) {
    return {m.zn(m.nz + 1) - kNodeReach, m.zn(1) + kNodeReach, false};
  }
  if (mode_in(req.mode, {0, 1})) return {bottom - kNodeReach, top + kNodeReach, true};
  if (plane_mode(req.mode)) return {bottom, top, true};
  return {bottom - kNodeReach, top + kNodeReach, false};
}

int32_t layer_of(const BlockModel& m, const Acceptance& a, double zm) {
  if (!(zm > a.lo && (a.hi_inclusive ? zm <= a.hi : zm < a.hi))) return -1;
  const Interval r = rinterv(std::span(m.znode, static_cast<size_t>(m.nz) + 1), zm);
  if (r.flag == -1) return 1;
  return r.left > m.nz ? m.nz : r.left;
}

// The surface at the plan nodes.
class Surface {
 public:
  Surface(const float* topo, int32_t nx) : topo_(topo), row_(static_cast<size_t>(nx) + 1) {}
  double at(int32_t i, int32_t j) const {
    return topo_[static_cast<size_t>(i - 1) + row_ * static_cast<size_t>(j - 1)];
  }
  double bilinear(int32_t i, int32_t j, CellFractions f) const {
    return (1 - f.fy) * ((1 - f.fx) * at(i, j) + f.fx * at(i + 1, j)) +
           f.fy * ((1 - f.fx) * at(i, j + 1) + f.fx * at(i + 1, j + 1));
  }
  double corner_mean(int32_t i, int32_t j) const {
    const float sum = static_cast<float>(at(i, j)) + static_cast<float>(at(i + 1, j)) +
                      static_cast<float>(at(i + 1, j + 1)) + static_cast<float>(at(i, j + 1));
    return sum * 0.25f;
  }

 private:
  const float* topo_;
  size_t row_;
};

class SectionSampler {
 public:
  SectionSampler(const SectionGrid& g, const BlockModel& m, const float* topo, SectionRequest& req,
                 const TrapezoidMesh& trap, double& tol, const SectionPlane& plane)
      : g_(g),
        m_(m),
        surface_(topo, m.nx),
        req_(req),
        trap_(trap),
        tol_(tol),
        plane_(plane),
        accept_(acceptance_of(req, m)) {}

  void run(SectionOutput& out) {
    const int32_t mode = req_.mode;
    if (req_.deformed && (plan_mode(mode) || plane_mode(mode))) {
      req_.ix = -1;
      req_.iy = -1;
      if (tol_ <= 0.0 || (trap_.line(1, 1, 1, 1) == 0.0 && trap_.line(1, 1, 1, 2) == 0.0)) {
        tol_ = cnv_trapezoid(trap_);
      }
    }
    out.vmin = out.vmax = kNoValue;
    for (int32_t i = 1; i <= g_.ncol; ++i) {
      const double x = g_.xorig + (i - 0.5) * g_.dx;
      if (fixed_column_mode(mode)) {
        req_.iy = horizontal_cell(m_.ynode, m_.ny, m_.pad.yl, m_.pad.yh, x);
      } else if (fixed_row_mode(mode) || (!plane_mode(mode) && !req_.deformed)) {
        req_.ix = horizontal_cell(m_.xnode, m_.nx, m_.pad.xl, m_.pad.xr, x);
      }
      for (int32_t j = 1; j <= g_.nrow; ++j) {
        const double z = g_.ztop - (j - 0.5) * g_.dz;
        const float v = node_value(x, z);
        if (v > kDummyBelow) {
          if (out.vmax < kDummyBelow || v > out.vmax) out.vmax = v;
          if (out.vmin < kDummyBelow || v < out.vmin) out.vmin = v;
        }
        out.grid[static_cast<size_t>(i - 1) +
                 static_cast<size_t>(g_.ncol) * static_cast<size_t>(g_.nrow - j)] = v;
      }
    }
  }

 private:
  // A point located in the model: its cell, layer and the point to interpolate at.
  struct Located {
    int32_t layer = -1;
    double xp = 0.0, yp = 0.0, zp = 0.0;
  };

  bool both_found() const { return req_.ix >= 1 && req_.iy >= 1; }

  // Fraction of the way across the current cell of a point in model coordinates.
  CellFractions fractions(double xp, double yp) const {
    if (req_.deformed) return trapezoid_fractions(trap_, xp, yp, req_.ix, req_.iy);
    const int32_t i = req_.ix, j = req_.iy;
    return {(xp - m_.xn(i)) / (m_.xn(i + 1) - m_.xn(i)),
            (yp - m_.yn(j)) / (m_.yn(j + 1) - m_.yn(j))};
  }

  // The surface-scaled elevation of a point at zp under the surface t.
  double scaled(double t, double zp) const {
    const auto tf = static_cast<float>(t);
    const float s = req_.thick > 0.0f ? (tf - req_.zbase) / req_.thick : 1.0f;
    return m_.zn(1) - static_cast<double>((tf - static_cast<float>(zp)) / s);
  }

  void locate_in_plan(double xp, double yp) {
    if (req_.deformed) {
      find_trapezoid(trap_, xp, yp, req_.ix, req_.iy, tol_);
    } else {
      if (!plane_mode(req_.mode)) {
        req_.iy = req_.ix >= 0 ? horizontal_cell(m_.ynode, m_.ny, m_.pad.yl, m_.pad.yh, yp) : -1;
      } else {
        req_.ix = horizontal_cell(m_.xnode, m_.nx, m_.pad.xl, m_.pad.xr, xp);
        req_.iy = req_.ix >= 0 ? horizontal_cell(m_.ynode, m_.ny, m_.pad.yl, m_.pad.yh, yp) : -1;
      }
    }
  }

  bool interpolating() const { return !(req_.ibilin < 1 && req_.imethod < 1); }

  Located plane_node(double x, double z) {
    Located at;
    const Point3 p = plane_to_model(plane_, {x, static_cast<double>(req_.slice), z});
    locate_in_plan(p.x, p.y);
    if (!both_found()) return at;
    double zm = p.z;
    if (req_.mode != 4) {
      const double t = req_.ibilin == 1 ? surface_.bilinear(req_.ix, req_.iy, fractions(p.x, p.y))
                                        : surface_.corner_mean(req_.ix, req_.iy);
      zm = req_.mode == 14 ? (zm - t) + req_.zref : scaled(t, zm);
    }
    at.layer = layer_of(m_, accept_, zm);
    at.xp = p.x;
    at.yp = p.y;
    at.zp = zm;
    return at;
  }

  // Plan modes; mode -1 returns its value through `surface_value`.
  Located plan_node(double x, double z, float& surface_value) {
    Located at;
    const int32_t mode = req_.mode;
    locate_in_plan(x, z);
    if (!both_found()) return at;
    const bool deformed = req_.deformed;
    CellFractions f;
    const bool want_fractions = !deformed || req_.ibilin == 1 || mode == -1 || interpolating();
    if (want_fractions) f = fractions(x, z);
    double t = 0.0;
    const bool bilinear =
        deformed ? (req_.ibilin == 1 || mode == -1) : (mode == -1 || mode == 3 || req_.ibilin == 1);
    if (mode != 2)
      t = bilinear ? surface_.bilinear(req_.ix, req_.iy, f)
                   : surface_.corner_mean(req_.ix, req_.iy);
    if (mode == -1) {
      const auto tv = static_cast<float>(t);
      surface_value = has_value(tv) ? tv : kNoValue;
      return at;
    }
    const bool fixed_layer = mode == 2 || (deformed && (mode == 13 || mode == 23));
    double zm = 0.0;
    if (fixed_layer) {
      at.layer = req_.iz;
      zm = m_.zc(req_.iz);
    } else {
      switch (mode) {
        case 3:
          zm = deformed ? t - (m_.zn(1) - m_.zc(req_.iz)) : t + req_.slice;
          break;
        case 12:
          zm = (req_.slice - t) + req_.zref;
          break;
        case 22:
          zm = scaled(t, req_.slice);
          break;
        default:  // 13, 23
          zm = m_.zn(1) + req_.slice;
          break;
      }
      at.layer = layer_of(m_, accept_, zm);
      if (mode == 3 && !deformed) at.layer = below_air(at.layer);
    }
    if (deformed) {
      at.xp = m_.xn(req_.ix) + f.fx * (m_.xn(req_.ix + 1) - m_.xn(req_.ix));
      at.yp = m_.yn(req_.iy) + f.fy * (m_.yn(req_.iy + 1) - m_.yn(req_.iy));
    } else {
      at.xp = x;
      at.yp = z;
    }
    at.zp = zm;
    return at;
  }

  // A layer of air above the surface gives way to the next layer below with a value,
  // looking at most two layers down.
  int32_t below_air(int32_t layer) const {
    for (int step = 0; step < 2; ++step) {
      if (layer >= 1 && layer < m_.nz && !has_value(m_.value(req_.ix, req_.iy, layer))) ++layer;
    }
    return layer;
  }

  Located section_node(double x, double z) {
    Located at;
    if (!both_found()) return at;
    const int32_t mode = req_.mode, i = req_.ix, j = req_.iy;
    double zm = z;
    if (mode != 0 && mode != 1) {
      double t;
      if (mode == 10 || mode == 20) {
        const double t0 = 0.5 * (surface_.at(i, j) + surface_.at(i + 1, j));
        const double t1 = 0.5 * (surface_.at(i, j + 1) + surface_.at(i + 1, j + 1));
        t = t0 + (x - m_.yn(j)) * (t1 - t0) / (m_.yn(j + 1) - m_.yn(j));
      } else {
        const double t0 = 0.5 * (surface_.at(i, j) + surface_.at(i, j + 1));
        const double t1 = 0.5 * (surface_.at(i + 1, j) + surface_.at(i + 1, j + 1));
        t = t0 + (x - m_.xn(i)) * (t1 - t0) / (m_.xn(i + 1) - m_.xn(i));
      }
      zm = mode < 20 ? (z - t) + req_.zref : scaled(t, z);
    }
    at.layer = layer_of(m_, accept_, zm);
    if (fixed_column_mode(mode)) {
      at.xp = m_.xc(i);
      at.yp = x;
    } else {
      at.xp = x;
      at.yp = m_.yc(j);
    }
    at.zp = zm;
    return at;
  }

  float node_value(double x, double z) {
    const int32_t mode = req_.mode;
    Located at;
    if (plane_mode(mode)) {
      at = plane_node(x, z);
    } else if (plan_mode(mode)) {
      float surface_value = kNoValue;
      at = plan_node(x, z, surface_value);
      if (mode == -1) return surface_value;
    } else {
      at = section_node(x, z);
    }
    if (!both_found() || at.layer < 1) return kNoValue;
    const float own = m_.value(req_.ix, req_.iy, at.layer);
    if (!has_value(own)) return kNoValue;
    if (!interpolating()) return own;
    constexpr int32_t kPadded = 1;
    const float v =
        req_.imethod == 1
            ? bicubic_cell_interpolation(req_.itype, kPadded, at.xp, at.yp, at.zp, m_, cells_)
            : bilinear_cell_interpolation(req_.itype, kPadded, at.xp, at.yp, at.zp, m_, cells_);
    return std::isfinite(v) ? v : kNoValue;
  }

  const SectionGrid& g_;
  const BlockModel& m_;
  Surface surface_;
  SectionRequest& req_;
  const TrapezoidMesh& trap_;
  double& tol_;
  const SectionPlane& plane_;
  Acceptance accept_;
  CellIndex cells_;  // the interpolations' index outputs, kept across nodes
};

bool acceptable(const SectionRequest& req, const BlockModel& m) {
  if (!known_mode(req.mode) || m.nx < 1 || m.ny < 1 || m.nz < 1) return false;
  if (fixed_column_mode(req.mode) && !in_range(req.ix, m.nx)) return false;
  if (fixed_row_mode(req.mode) && !in_range(req.iy, m.ny)) return false;
  const bool fixed_layer =
      req.mode == 2 || (req.deformed && (req.mode == 3 || req.mode == 13 || req.mode == 23));
  return !fixed_layer || in_range(req.iz, m.nz);
}

}  // namespace

std::optional<int32_t> model_section(const SectionGrid& g, const BlockModel& m, const float* topo,
                                     SectionRequest& req, const TrapezoidMesh& trap, double& tol,
                                     const SectionPlane& plane, SectionOutput& out,
                                     const std::string& file) {
  if (!acceptable(req, m)) return kSectionRejected;
  SectionSampler(g, m, topo, req, trap, tol, plane).run(out);
  if (file.empty()) return std::nullopt;
  const GridPlacement place{g.ncol, g.nrow, g.xorig + g.dx / 2, g.ybot + g.dz / 2, g.dx, g.dz};
  constexpr int32_t kRowsAsGiven = 1, kValuesAsTheyAre = 1;
  ValueRange range;
  const int32_t status = write_real_grid(file, SOURCE_ROWS_SOUTH_FIRST, out.grid, place,
                                         kRowsAsGiven, kNoValue, kValuesAsTheyAre, 0.0f, range);
  out.vmin = range.zmin;
  out.vmax = range.zmax;
  return status;
}

}  // namespace qel::sections

#include "modelling/sections/section_plane.h"

#include <cmath>
#include <span>

#include "numerics/cubic_spline.h"

namespace qel::sections {
namespace {

constexpr double kCloseEnough = 0.5;  // local y mismatch that counts as on the surface
constexpr double kShortestBracket = 1.0;
constexpr int kMarchSteps = 20;

int32_t plan_cell(const double* nodes, int32_t n, double c) {
  const Interval r = interv(std::span(nodes, static_cast<size_t>(n) + 1), c);
  return r.left > n ? n : r.left;
}

}  // namespace

Point3 plane_to_model(const SectionPlane& p, Point3 s) {
  const double sa = p.rot[2], sb = p.rot[3], ca = p.rot[4], cb = p.rot[5];
  const double w = s.y * cb + s.z * sb;
  return {s.x * ca - w * sa + p.origin[0], s.x * sa + w * ca + p.origin[1],
          -s.y * sb + s.z * cb + p.origin[2]};
}

Point3 model_to_plane(const SectionPlane& p, Point3 m) {
  const double sa = p.rot[2], sb = p.rot[3], ca = p.rot[4], cb = p.rot[5];
  const double dx = m.x - p.origin[0], dy = m.y - p.origin[1], dz = m.z - p.origin[2];
  const double w = -sa * dx + ca * dy;
  return {ca * dx + sa * dy, cb * w - sb * dz, sb * w + cb * dz};
}

void transform_section_point(int32_t idir, double& xs, double& ys, double& zs,
                             const SectionPlane& plane) {
  const Point3 r =
      idir == 1 ? model_to_plane(plane, {xs, ys, zs}) : plane_to_model(plane, {xs, ys, zs});
  xs = r.x;
  ys = r.y;
  zs = r.z;
}

void project_to_surface(const SurfaceMesh& s, const SectionPlane& plane, Point3& local,
                        Point3& model) {
  model = plane_to_model(plane, local);
  const int32_t i = plan_cell(s.xnode, s.nx, model.x);
  const int32_t j = plan_cell(s.ynode, s.ny, model.y);
  const double fx = (model.x - s.xnode[i - 1]) / (s.xnode[i] - s.xnode[i - 1]);
  const double fy = (model.y - s.ynode[j - 1]) / (s.ynode[j] - s.ynode[j - 1]);
  const size_t row = static_cast<size_t>(s.nx) + 1;
  auto t = [&](int32_t a, int32_t b) {
    return double{s.topo[static_cast<size_t>(a - 1) + row * static_cast<size_t>(b - 1)]};
  };
  model.z = (1 - fy) * ((1 - fx) * t(i, j) + fx * t(i + 1, j)) +
            fy * ((1 - fx) * t(i, j + 1) + fx * t(i + 1, j + 1));
  local = model_to_plane(plane, model);
}

Point3 find_surface_crossing(const SurfaceMesh& s, const SectionPlane& plane, const double* box,
                             double xl, double yl, Point3& local) {
  Point3 model;
  // Local y of the surface point below (xl, yl, z), relative to the plane.
  auto mismatch = [&](double z) {
    local = {xl, yl, z};
    project_to_surface(s, plane, local, model);
    return local.y - yl;
  };
  const double z_lo = box[2], z_hi = box[5];
  const double d_hi = mismatch(z_hi);
  if (std::fabs(plane.rot[1] - 90.0) <= 1.0 || std::fabs(d_hi) <= kCloseEnough) return model;
  const double d_lo = mismatch(z_lo);
  if (std::fabs(d_lo) < kCloseEnough) return model;

  // Bracket [a, b] over which the mismatch changes sign.
  double a = z_lo, b = z_hi, da = d_lo;
  if (std::signbit(d_lo) == std::signbit(d_hi)) {
    const double step = (z_hi - z_lo) / kMarchSteps;
    double z = z_lo, d_below = d_lo;
    for (;;) {
      if (z + step >= z_hi) return model;
      const double d = mismatch(z + step);
      if (std::fabs(d) < kCloseEnough) return model;
      if (std::signbit(d) != std::signbit(d_hi)) {
        // The sign changed over this step: bisect it.
        a = z;
        b = z + step;
        da = d_below;
        break;
      }
      z += step;
      d_below = d;
    }
  }
  for (;;) {
    const double mid = 0.5 * (a + b);
    const double d = mismatch(mid);
    if (std::fabs(d) < kCloseEnough || b - a < kShortestBracket) return model;
    if (std::signbit(d) == std::signbit(da)) {
      a = mid;
      da = d;
    } else {
      b = mid;
    }
  }
}

}  // namespace qel::sections

// The spline gridding run: settings and checks, the gridding frame (turned when an
// angle is given), the points, the fit, the coverage mask, and the output grid written
// directly or through the rotated write.
#include <cmath>
#include <memory>

#include "common/work_memory.h"
#include "gridio/grid_writers.h"
#include "numerics/min_curvature/min_curvature.h"
#include "numerics/min_curvature/min_curvature_driver.h"
#include "numerics/rotated_grid_write.h"
#include "numerics/spline_grid/spline_grid.h"

namespace qel::spline {

namespace {

constexpr int32_t kMostValues = 256;
constexpr float kBlank = -1.0e32f;

void apply_defaults(SplineRequest& r) {
  if (r.reserved <= 0) r.reserved = 0.1f;
  if (r.max_sweeps < 1) r.max_sweeps = 25;
  if (r.relax <= 0) r.relax = 1.5f;
  if (r.smooth <= 0) r.smooth = 1.0f;
}

int32_t check(const SplineRequest& r) {
  if (r.nx < 1) return -5;
  if (r.ny < 1) return -6;
  if (!(r.dx > 0)) return -7;
  if (!(r.dy > 0)) return -8;
  if (r.nval < 1 || r.nval > kMostValues || r.valcol < 1 || r.valcol > r.nval) return -9;
  return 0;
}

// The gridding frame: origin offsets from the caller's first node and node counts, in
// cells of DX and DY along the (turned) frame axes.
struct Frame {
  double xo = 0, yo = 0;
  int32_t n = 0, m = 0;
};

int32_t frame_nodes(double lo, double hi) {
  auto n = static_cast<int32_t>(std::lround(hi - lo)) + 1;
  if (lo + (n - 1) < hi) ++n;
  return n;
}

int32_t rotated_frame(const SplineRequest& r, const minc::FrameTurn& turn,
                      const minc::RecordLayout& layout, Frame& f) {
  ByteFile data;
  if (!data.open(to_path(r.data_file), ByteFile::Mode::Read)) return kNoExtent;
  int32_t status = 0;
  const minc::DataExtents e = minc::data_extents(data, layout, turn.phi, turn.sin_phi, turn.cos_phi,
                                                 r.x0, r.y0, r.dx, r.dy, status);
  if (status < 0 || !e.usable()) return kNoExtent;
  const FrameBox box = clip_to_footprint({e.umin, e.umax, e.vmin, e.vmax},
                                         MapGrid{r.x0, r.y0, r.dx, r.dy, r.nx, r.ny, r.roworder},
                                         turn.sin_phi, turn.cos_phi);
  if (!box.usable()) return kNoExtent;
  f.xo = box.umin, f.yo = box.vmin;
  f.n = frame_nodes(box.umin, box.umax);
  f.m = frame_nodes(box.vmin, box.vmax);
  return 0;
}

// Reads the usable points inside the frame into the point file.
bool read_points(const SplineRequest& r, const minc::FrameTurn& turn,
                 const minc::RecordLayout& layout, const Frame& f, PointFile& points,
                 PlaneSums& sums, float& zmin, float& zmax) {
  ByteFile data;
  if (!data.open(to_path(r.data_file), ByteFile::Mode::Read)) return false;
  minc::ScatteredRecords records(data, layout);
  if (!records.ok()) return false;
  minc::ScatteredPoint p;
  while (records.next(p)) {
    float z = p.z;
    if (std::fabs(z - r.dummy) <= 1.0e-6f || z < -1.0e30f) continue;
    double x = p.x - r.x0, y = p.y - r.y0;
    if (turn.rotated()) {
      const double u = turn.cos_phi * x + turn.sin_phi * y;
      y = -turn.sin_phi * x + turn.cos_phi * y;
      x = u;
    }
    const auto X = static_cast<float>(x / r.dx - f.xo + 1.0);
    const auto Y = static_cast<float>(y / r.dy - f.yo + 1.0);
    if (!(X >= 1.0f && X <= static_cast<float>(f.n) && Y >= 1.0f && Y <= static_cast<float>(f.m)))
      continue;
    z = minc::forward_transform(z, r.transform);
    const float u = X - 1.0f, v = Y - 1.0f;
    if (!points.add({u, v, z})) return false;
    sums.n += 1, sums.u += u, sums.v += v, sums.uu += double{u} * u, sums.vv += double{v} * v;
    sums.uv += double{u} * v, sums.z += z, sums.uz += double{u} * z, sums.vz += double{v} * z;
    if (points.count() == 1) zmin = zmax = z;
    zmin = std::min(zmin, z), zmax = std::max(zmax, z);
  }
  return points.finish();
}

// Tolerance of the sweeps: the smallest power of two that still changes the data's
// range in single precision, doubled.
float tolerance(float zmin, float zmax) {
  volatile float tol = 1.0f;
  for (;;) {
    const volatile float shifted = (tol - zmin) + zmax;
    if (!(shifted > zmax - zmin)) break;
    tol = tol / 2.0f;
  }
  float t = 2.0f * tol;
  if (t == 0.0f) t = (zmax - zmin) / 100000.0f;
  return t;
}

// Cells per frame cell at the output spacing, and the spacing that gives.
int32_t subdivision(double cell, double out) {
  return std::max<int32_t>(1, static_cast<int32_t>(std::lround(cell / out)));
}

}  // namespace

SplineResult grid_by_spline(SplineRequest& r) {
  SplineResult result;
  apply_defaults(r);
  result.status = check(r);
  if (result.status != 0) return result;
  if (r.grid_file.size() < 2) r.grid_file = "outfile.grd";

  const minc::FrameTurn turn = minc::frame_turn(r.angle);
  const minc::RecordLayout layout{r.xy_double, r.nval, r.valcol, r.dummy, r.transform};
  Frame f{0, 0, r.nx, r.ny};
  if (turn.rotated()) {
    result.status = rotated_frame(r, turn, layout, f);
    if (result.status != 0) return result;
  }
  const auto bx = static_cast<int32_t>(std::trunc(r.blank_distance / r.dx));
  const auto by = static_cast<int32_t>(std::trunc(r.blank_distance / r.dy));

  const size_t positions = static_cast<size_t>(f.n + 2) * static_cast<size_t>(f.m + 2);
  auto counts = try_alloc_work<int16_t>(positions);
  if (!counts) return result.status = kNoCounts, result;
  auto normals = try_alloc_work<float>(positions * 9);
  if (!normals) return result.status = kNoNormals, result;
  auto rhs = try_alloc_work<float>(positions);
  if (!rhs) return result.status = kNoRightHandSide, result;
  auto coef = try_alloc_work<float>(positions);
  if (!coef) return result.status = kNoCoefficients, result;
  auto row_work = try_alloc_work<float>(static_cast<size_t>(f.n + 2) * 2);
  if (!row_work) return result.status = kNoRowWork, result;

  if (r.dxo <= 0 || r.dxo > r.dx) r.dxo = r.dx;
  if (r.dyo <= 0 || r.dyo > r.dy) r.dyo = r.dy;

  PointFile points;
  PlaneSums sums;
  float zmin = 0, zmax = 0;
  if (!points.open() || !read_points(r, turn, layout, f, points, sums, zmin, zmax))
    return result.status = kNoPointFile, result;
  if (points.count() < 3) return result.status = kTooFewPoints, result;
  result.range_set = true;
  result.zmin = zmin, result.zmax = zmax;

  SolverSettings settings;
  settings.max_sweeps = r.max_sweeps;
  settings.relax = r.relax;
  settings.smooth = r.smooth;
  settings.tol = tolerance(zmin, zmax);
  settings.step_max = (zmax - zmin) / 10.0f;
  const SolverArrays arrays{counts.get(), normals.get(),  rhs.get(),
                            coef.get(),   row_work.get(), row_work.get() + f.n + 2};
  if (!fit_surface(points, sums, f.n, f.m, settings, arrays))
    return result.status = kNoPointFile, result;
  result.status = build_coverage_mask(points, counts.get(), f.n, f.m, bx, by, false);
  if (result.status != 0) return result;
  normals.reset(), rhs.reset(), row_work.reset();

  // Output samples: a whole number per cell, so the output array is never overrun; a
  // spacing that does not divide the cell is replaced by the one the samples have.
  const Subdivision sub{subdivision(r.dx, r.dxo), subdivision(r.dy, r.dyo)};
  const double dxo = r.dx / sub.sx, dyo = r.dy / sub.sy;
  if (std::fabs(dxo - r.dxo) > 1e-9 * r.dx) r.dxo = dxo;
  if (std::fabs(dyo - r.dyo) > 1e-9 * r.dy) r.dyo = dyo;
  result.nxo = output_nodes(r.nx, sub.sx);
  result.nyo = output_nodes(r.ny, sub.sy);
  result.counts_set = true;
  const int32_t na = output_nodes(f.n, sub.sx), ma = output_nodes(f.m, sub.sy);
  const size_t samples = static_cast<size_t>(na) * static_cast<size_t>(ma);
  auto out = try_alloc_work<float>(samples);
  if (!out) return result.status = kNoNormals, result;
  evaluate_surface(coef.get(), counts.get(), f.n, f.m, sub, std::span<float>(out.get(), samples));
  coef.reset(), counts.reset();

  ValueRange range{};
  const std::span<const float> values(out.get(), samples);
  if (turn.rotated()) {
    result.status = write_rotated_grid(
        r.grid_file, values, RotatedGrid{na, ma, f.xo * sub.sx, f.yo * sub.sy, turn.phi},
        MapGrid{r.x0, r.y0, r.dxo, r.dyo, result.nxo, result.nyo, r.roworder}, kBlank, r.transform,
        range);
  } else {
    result.status = write_real_grid(r.grid_file, SOURCE_ROWS_SOUTH_FIRST, values,
                                    GridPlacement{na, ma, r.x0, r.y0, r.dxo, r.dyo}, r.roworder,
                                    kBlank, r.transform, 0.0f, range);
  }
  if (result.status == 0) result.zmin = range.zmin, result.zmax = range.zmax;
  return result;
}

}  // namespace qel::spline

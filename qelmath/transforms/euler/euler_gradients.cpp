#include "transforms/euler/euler_gradients.h"

#include <cmath>
#include <vector>

#include "gridio/geosoft_grid.h"
#include "transforms/convolution_passes.h"
#include "transforms/derivative_grids.h"
#include "transforms/design/convolution_design.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/transform_log.h"
#include "transforms/filters/filter_code.h"

namespace qel::transforms {

namespace {

constexpr int32_t kFileFailed = -1;

// The synthetic anomaly: the vertical field S of a unit vertical dipole one cell below
// points a cell apart, 0.1 cell above the datum, with its exact x and z derivatives.
// Built in cell units so that the calibration does not depend on the grid's units.
struct Synthetic {
  int32_t half;  // offsets -half ... half
  std::vector<float> s, rx, rz;
  float max_rx = 0.0f, max_rz = 0.0f;
  Synthetic(int32_t u, double dx) : half(2 * u - 2) {
    const size_t side = static_cast<size_t>(2 * half + 1);
    s.resize(side * side);
    rx.resize(side * side);
    rz.resize(side * side);
    const float d = static_cast<float>(dx);
    for (int32_t q = -half; q <= half; ++q)
      for (int32_t p = -half; p <= half; ++p) {
        const float x = static_cast<float>(p) * d, y = static_cast<float>(q) * d, z = 0.1f * d;
        float gx = 0, gy = 0, gz = 0, gxz = 0, gyz = 0, gzz = 0;
        DIPOLE_POTENTIAL_GRADIENT(0, 0, -d, x, y, z, 0, 0, 1, gx, gy, gz);
        DIPOLE_GRADIENT_Z_DERIVATIVE(0, 0, -d, x, y, z, 0, 0, 1, gxz, gyz, gzz);
        const size_t k = index(p, q);
        s[k] = gz;
        rx[k] = gxz;
        rz[k] = gzz;
        max_rx = std::max(max_rx, std::fabs(gxz));
        max_rz = std::max(max_rz, std::fabs(gzz));
      }
  }
  size_t index(int32_t p, int32_t q) const {
    return static_cast<size_t>(q + half) * static_cast<size_t>(2 * half + 1) +
           static_cast<size_t>(p + half);
  }
  float S(int32_t p, int32_t q) const { return s[index(p, q)]; }
  // The central (2u - 1) x (2u - 1) part of a grid.
  std::vector<float> central(const std::vector<float>& g, int32_t u) const {
    std::vector<float> out;
    for (int32_t q = -(u - 1); q <= u - 1; ++q)
      for (int32_t p = -(u - 1); p <= u - 1; ++p) out.push_back(g[index(p, q)]);
    return out;
  }
};

void log_matrix(TransformLog* log, const char* title, const std::vector<float>& m, int32_t n) {
  if (log == nullptr) return;
  log->line(title);
  for (const std::string& line : matrix_lines(m.data(), n, n, false, 12, 4)) log->line(line);
  log->line("");
}

// Scales the kernel so its response to the synthetic peaks at the exact peak; the ratio
// is 0 (and the kernel left) when the response is zero everywhere.
float calibrate(const std::vector<float>& f, float exact, float* c, size_t count) {
  float peak = 0.0f;
  for (float v : f) peak = std::max(peak, std::fabs(v));
  if (!(peak > 0.0f)) return 0.0f;
  const float ratio = exact / peak;
  for (size_t k = 0; k < count; ++k) c[k] *= ratio;
  return ratio;
}

void set_direction(double degrees, float hf) {
  FilterParameters& p = filter_parameters();
  p.RPARAM[1] = static_cast<float>(degrees);
  p.AZIMUTH = 0.0f;
  p.CODE = FILTER_HORIZONTAL_DERIVATIVE;
  p.RPARAM[0] = 1.0f;
  set_filter_direction(degrees);
  p.HF_CUTOFF = hf;
}

// Subtracts from the vertical gradient its mean over the input's valid cells.
bool remove_mean(const EulerGradientRequest& q, ByteFile& grid) {
  std::vector<float> in(static_cast<size_t>(q.nx)), row(static_cast<size_t>(q.ncols));
  double sum = 0.0;
  int64_t count = 0;
  for (int32_t l = 1; l <= q.ny; ++l) {
    const int64_t a =
        geosoft::element_position(q.sense, geosoft::HEADER_BYTES, 4, q.nx, q.ny, q.ny - l + 1, 1) -
        1;
    const int64_t b = geosoft::element_position(q.sense, geosoft::HEADER_BYTES, 4, q.ncols, q.nrows,
                                                q.nrows - (q.orow + l) + 1, 1) -
                      1;
    if (!q.input->read_at(a, in.data(), in.size() * 4) ||
        !grid.read_at(b, row.data(), row.size() * 4))
      return false;
    for (int32_t w = 1; w <= q.nx; ++w) {
      if (!(in[static_cast<size_t>(w - 1)] > -1.0E30f)) continue;
      sum += row[static_cast<size_t>(q.oc + w - 1)];
      ++count;
    }
  }
  if (count < 1) return true;
  const double mean = sum / static_cast<double>(count);
  for (int32_t r = 1; r <= q.nrows; ++r) {
    if (!read_stored_row(grid, q.ncols, r, row.data())) return false;
    for (float& v : row) v = static_cast<float>(v - mean);
    if (!write_stored_row(grid, q.ncols, r, row.data())) return false;
  }
  return grid.flush();
}

}  // namespace

void DIPOLE_POTENTIAL_GRADIENT(float x0, float y0, float z0, float x, float y, float z, float mx,
                               float my, float mz, float& gx, float& gy, float& gz) {
  const float X = x - x0, Y = y - y0, Z = z - z0;
  const float r2 = X * X + Y * Y + Z * Z, r = std::sqrt(r2);
  gx = gy = gz = 0.0f;
  if (!(r > 0.0f)) return;
  const float mr = mx * X + my * Y + mz * Z, r5 = r2 * r2 * r;
  gx = (r2 * mx - 3.0f * X * mr) / r5;
  gy = (r2 * my - 3.0f * Y * mr) / r5;
  gz = (r2 * mz - 3.0f * Z * mr) / r5;
}

void DIPOLE_GRADIENT_Z_DERIVATIVE(float x0, float y0, float z0, float x, float y, float z, float mx,
                                  float my, float mz, float& gxz, float& gyz, float& gzz) {
  const float X = x - x0, Y = y - y0, Z = z - z0;
  const float r2 = X * X + Y * Y + Z * Z, r = std::sqrt(r2);
  gxz = gyz = gzz = 0.0f;
  if (!(r > 0.0f)) return;
  const float mr = mx * X + my * Y + mz * Z, r7 = r2 * r2 * (r * r2);
  gxz = 3.0f * (5.0f * X * Z * mr - r2 * (Z * mx + X * mz)) / r7;
  gyz = 3.0f * (5.0f * Y * Z * mr - r2 * (Z * my + Y * mz)) / r7;
  gzz = 3.0f * (mr * (5.0f * Z * Z - r2) - 2.0f * Z * mz * r2) / r7;
}

int32_t EULER_GRADIENT_CONVOLUTION(const EulerGradientRequest& q, std::array<ByteFile, 3>& grids,
                                   EulerGradientRatios* ratios) {
  const int32_t u = q.u, n = 2 * u - 1, h = u - 1;
  std::vector<float> c(static_cast<size_t>(n) * static_cast<size_t>(n));
  const Synthetic syn(u, q.dx);

  // x: the general kernel of the derivative along x, calibrated on the synthetic.
  if (!open_anonymous_scratch(grids[0], "~grdcnv")) return kFileFailed;
  set_direction(90.0, q.hf);
  int32_t status = DESIGN_CONVOLUTION_FILTER(n, n, c.data());
  std::vector<float> f;
  for (int32_t pq = -h; pq <= h; ++pq)
    for (int32_t pp = -h; pp <= h; ++pp) {
      float sum = 0.0f;
      for (int32_t j = 1; j <= n; ++j)
        for (int32_t i = 1; i <= n; ++i)
          sum += c[static_cast<size_t>(i - 1 + n * (j - 1))] * syn.S(pp + i - u, pq + j - u);
      f.push_back(sum);
    }
  log_matrix(q.log, "wtsynth", syn.central(syn.s, u), n);
  log_matrix(q.log, "wtresp", syn.central(syn.rx, u), n);
  log_matrix(q.log, "wtcnv", f, n);
  const float rx = calibrate(f, syn.max_rx, c.data(), c.size());
  if (!CONVOLVE_GRID_GENERAL(n, n, c.data(), q.ncols, q.nrows, q.dummy, q.sense, *q.work, grids[0]))
    return kFileFailed;

  // y: the same kernel along y with the x stage's ratio.
  if (!open_anonymous_scratch(grids[1], "~grdcnv")) return kFileFailed;
  set_direction(0.0, q.hf);
  status = DESIGN_CONVOLUTION_FILTER(n, n, c.data());
  if (rx > 0.0f)
    for (float& v : c) v *= rx;
  if (!CONVOLVE_GRID_GENERAL(n, n, c.data(), q.ncols, q.nrows, q.dummy, q.sense, *q.work, grids[1]))
    return kFileFailed;

  // z: the quadrant of the first vertical derivative, calibrated on its own.
  if (!open_anonymous_scratch(grids[2], "~grdcnv")) return kFileFailed;
  FilterParameters& p = filter_parameters();
  p.CODE = FILTER_VERTICAL_DERIVATIVE;
  p.RPARAM[0] = 1.0f;
  p.HF_CUTOFF = q.hf;
  status = DESIGN_CONVOLUTION_FILTER(n, n, c.data());
  f.clear();
  for (int32_t pq = -h; pq <= h; ++pq)
    for (int32_t pp = -h; pp <= h; ++pp) {
      float sum = 0.0f;
      for (int32_t j = -h; j <= h; ++j)
        for (int32_t i = -h; i <= h; ++i)
          sum += c[static_cast<size_t>(std::abs(i) + u * std::abs(j))] * syn.S(pp + i, pq + j);
      f.push_back(sum);
    }
  log_matrix(q.log, "wtresp", syn.central(syn.rz, u), n);
  log_matrix(q.log, "wtcnv", f, n);
  const float rz =
      calibrate(f, syn.max_rz, c.data(), static_cast<size_t>(u) * static_cast<size_t>(u));
  if (!CONVOLVE_GRID_SYMMETRIC(u, u, c.data(), q.ncols, q.nrows, q.dummy, *q.work, grids[2]) ||
      !remove_mean(q, grids[2]))
    return kFileFailed;
  if (ratios != nullptr) *ratios = {rx, rz};
  return status;
}

}  // namespace qel::transforms

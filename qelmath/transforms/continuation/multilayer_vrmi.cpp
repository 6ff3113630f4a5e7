#include "transforms/continuation/multilayer_vrmi.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "transforms/derivative_grids.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/operator_application.h"
#include "transforms/fft/fft_plans.h"
#include "transforms/fft/wavenumber_pass.h"
#include "transforms/transform_log.h"
#include "transforms/filters/filter_code.h"

namespace qel::transforms {

namespace {

constexpr int32_t kLayerCode = FILTER_MAGNETIC_LAYER;
constexpr std::array<int32_t, 3> kComponentCodes = {FILTER_FIELD_X, FILTER_FIELD_Y, FILTER_FIELD_Z};

// Real parts of the padded cells of padded row j (1-based from the north).
const float* fft_row(const MultilayerVrmiRequest& q, int32_t j) {
  const TransformSizes& s = q.sizes;
  return q.fft + 2 * (static_cast<size_t>(s.qy + j - 1) * static_cast<size_t>(s.nn1) +
                      static_cast<size_t>(s.qx));
}

// One field component of the slice from the saved spectrum, transformed back.
bool slice_component(const MultilayerVrmiRequest& q, int32_t code, float top, float thickness) {
  const TransformSizes& s = q.sizes;
  FilterParameters& f = filter_parameters();
  if (s.reals > 0 &&
      !q.spectrum->read_at(geosoft::HEADER_BYTES, q.fft, static_cast<size_t>(s.reals) * 4))
    return false;
  const float declination = f.RPARAM[0], inclination = f.RPARAM[1];
  f.RPARAM[0] = top;
  f.RPARAM[1] = thickness;
  FFTRSP(0, s.nn1, s.nn2, s.nn1, kLayerCode, q.fft);
  f.RPARAM[0] = declination;
  f.RPARAM[1] = inclination;
  FFTRSP(1, s.nn1, s.nn2, s.nn1, code, q.fft);
  const int32_t nn[2] = {s.nn1, s.nn2};
  fourn(q.fft, 2, nn, -1);
  return true;
}

bool save_component(const MultilayerVrmiRequest& q, ByteFile& file, float* row) {
  const TransformSizes& s = q.sizes;
  for (int32_t j = 1; j <= s.nyp; ++j) {
    const float* z = fft_row(q, j);
    for (int32_t i = 0; i < s.nxp; ++i) row[i] = z[2 * static_cast<size_t>(i)];
    if (!file.write_at(int64_t{j - 1} * s.nxp * 4, row, static_cast<size_t>(s.nxp) * 4))
      return false;
  }
  return true;
}

// The slice's magnitude, added to the earlier slices' sum in the padded work grid.
bool accumulate_slice(const MultilayerVrmiRequest& q, std::array<ByteFile, 2>& parts, bool first,
                      float* block) {
  const TransformSizes& s = q.sizes;
  const size_t n = static_cast<size_t>(s.nxp);
  float* x = block;
  float* y = block + n;
  float* sum = block + 2 * n;
  for (int32_t j = 1; j <= s.nyp; ++j) {
    const int64_t at = int64_t{j - 1} * s.nxp * 4;
    if (!parts[0].read_at(at, x, n * 4) || !parts[1].read_at(at, y, n * 4)) return false;
    if (!first && !read_padded_row(*q.work, s, q.sense, j, sum)) return false;
    const float* z = fft_row(q, j);
    for (size_t i = 0; i < n; ++i) {
      const float zi = z[2 * i];
      x[i] = std::sqrt(zi * zi + x[i] * x[i] + y[i] * y[i]);
      if (!first) x[i] += sum[i];
    }
    if (!write_padded_row(*q.work, s, q.sense, j, x)) return false;
  }
  return true;
}

}  // namespace

float vrmi_total_depth(float thickness_cells, double de, double x_west, double x_east) {
  if (thickness_cells > 0.0f) return static_cast<float>(thickness_cells * de);
  return static_cast<float>(std::min((x_east - x_west) / 10.0, 2500.0));
}

VrmiSlices vrmi_slices(float depth, double de, double dv) {
  const double g = (de + dv) * 0.25;
  VrmiSlices s;
  if (depth / 3.0f / 7.0f < g) {
    s.count = 2;
    s.top_thickness = depth / 3.0f;
    return s;
  }
  s.count = 2;
  float f = 8.0f;
  for (;;) {
    s.top_thickness = depth / (f - 1.0f);
    ++s.count;
    if (s.top_thickness / (2.0f * f - 1.0f) >= g)
      f *= 2.0f;
    else
      break;
  }
  if ((de + dv) * 0.5 > s.top_thickness) {
    --s.count;
    s.top_thickness = depth / (f / 2.0f - 1.0f);
  }
  return s;
}

int32_t MULTILAYER_VRMI(const MultilayerVrmiRequest& q) {
  const TransformSizes& s = q.sizes;
  const float depth = vrmi_total_depth(filter_parameters().RPARAM[2], q.de, q.x_west, q.x_east);
  const VrmiSlices slices = vrmi_slices(depth, q.de, q.dv);
  if (q.log != nullptr)
    q.log->line("VRMI multi layer: " + int_field(slices.count, 4) +
                fixed_field(slices.top_thickness, 8, 2));
  auto block = try_alloc_work<float>(3 * static_cast<size_t>(s.nxp));
  if (!block) return kVrmiNoMemory;
  std::array<ByteFile, 2> parts;
  if (!open_anonymous_scratch(parts[0], "~grdvrx") || !open_anonymous_scratch(parts[1], "~grdvry"))
    return kVrmiFileFailed;
  float top = 0.0f;
  float thickness = static_cast<float>(slices.top_thickness / q.de);
  for (int32_t slice = 1; slice <= slices.count; ++slice) {
    for (size_t c = 0; c < kComponentCodes.size(); ++c) {
      if (!slice_component(q, kComponentCodes[c], top, thickness)) return kVrmiFileFailed;
      if (c < 2 && !save_component(q, parts[c], block.get())) return kVrmiFileFailed;
    }
    if (!accumulate_slice(q, parts, slice == 1, block.get())) return kVrmiFileFailed;
    top += thickness;
    thickness *= 2.0f;
  }
  return q.work->flush() ? 0 : kVrmiFileFailed;
}

}  // namespace qel::transforms

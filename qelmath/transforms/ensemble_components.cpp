#include "transforms/ensemble_components.h"

#include <vector>

#include "gridio/geosoft_grid.h"
#include "transforms/derivative_grids.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/filter_setup.h"
#include "transforms/design/operator_application.h"
#include "transforms/fft/fft_plans.h"
#include "transforms/reuse_files.h"
#include "transforms/filters/filter_code.h"

namespace qel::transforms {

namespace {

struct Setting {
  int32_t code;       // 0: unchanged
  int32_t iparam1;    // 0: unchanged
  float order;        // RPARAM(1); 0: unchanged
  int32_t direction;  // 0 unchanged, 1 along x, 2 along y
  bool integral;      // the low cut-off instead of the high one
};

// Components 1 to 19 (the magnetic ones are set apart).
constexpr Setting kSettings[] = {
    {FILTER_HORIZONTAL_DERIVATIVE, 1, 1.0f, 1, false},
    {FILTER_HORIZONTAL_DERIVATIVE, 1, 1.0f, 2, false},
    {FILTER_VERTICAL_DERIVATIVE, 1, 1.0f, 0, false},
    {FILTER_DXDZ, 1, 1.0f, 1, false},
    {FILTER_DYDZ, 1, 1.0f, 2, false},
    {FILTER_HORIZONTAL_DERIVATIVE, 2, 2.0f, 1, false},
    {FILTER_HORIZONTAL_DERIVATIVE, 2, 2.0f, 2, false},
    {FILTER_VERTICAL_DERIVATIVE, 2, 2.0f, 0, false},
    {FILTER_DXDY, 0, 1.0f, 0, false},
    {0, 0, 0.0f, 0, false},
    {0, 0, 0.0f, 0, false},
    {FILTER_VERTICAL_INTEGRAL, 1, 1.0f, 0, true},
    {FILTER_DX_INTEGRAL, 1, 1.0f, 1, false},
    {FILTER_DX_INTEGRAL, 1, 1.0f, 2, false},
    {FILTER_DZ_INTEGRAL, 1, 1.0f, 0, false},
    {FILTER_VERTICAL_INTEGRAL, 2, 2.0f, 0, true},
    {FILTER_TOTAL_GRADIENT, 1, 1.0f, 0, false},
    {FILTER_VERTICAL_INTEGRAL, 1, 1.0f, 0, true},
    {FILTER_VERTICAL_INTEGRAL, 1, 1.0f, 0, true},
};

size_t fft_index(const TransformSizes& s, int32_t c, int32_t r) {
  return 2 *
         ((static_cast<size_t>(r) - 1) * static_cast<size_t>(s.nn1) + (static_cast<size_t>(c) - 1));
}

}  // namespace

void SET_COMPONENT_OPERATOR(int32_t index, float lf, float hf,
                            const std::array<int32_t, 3>& options,
                            const std::array<float, 8>& magnetic) {
  FilterParameters& p = filter_parameters();
  if (index < 1 || index > 24) return;
  if (index >= 20) {
    constexpr int32_t kCodes[] = {FILTER_POLE_REDUCTION, FILTER_FIELD_X, FILTER_FIELD_Y,
                                  FILTER_FIELD_Z, FILTER_VRMI};
    p.CODE = kCodes[index - 20];
    p.RPARAM[0] = p.RPARAM[2] = magnetic[0];
    p.RPARAM[1] = p.RPARAM[3] = magnetic[1];
    p.IPARAM[1] = options[1];
    SET_MAGNETIC_DIRECTIONS();
    p.HF_CUTOFF = 0.0f;
    p.LF_CUTOFF = index >= 21 && index <= 23 ? lf : 0.0f;
    return;
  }
  const Setting& s = kSettings[index - 1];
  if (s.code != 0) p.CODE = s.code;
  if (s.iparam1 != 0) p.IPARAM[0] = s.iparam1;
  if (s.order != 0.0f) p.RPARAM[0] = s.order;
  if (s.direction != 0) {
    p.RPARAM[1] = s.direction == 1 ? 90.0f : 0.0f;
    p.DIR_COS = s.direction == 1 ? 0.0 : 1.0;
    p.DIR_SIN = s.direction == 1 ? 1.0 : 0.0;
  }
  p.HF_CUTOFF = s.integral ? 0.0f : hf;
  p.LF_CUTOFF = s.integral ? lf : 0.0f;
}

bool TRANSFORM_COMPONENT(const ComponentTransform& t, int32_t index, bool keep, ByteFile& kept,
                         bool dump, ByteFile& dump_file, bool scale) {
  const TransformSizes& s = t.sizes;
  SET_COMPONENT_OPERATOR(index, t.lf, t.hf, t.options, t.magnetic);
  FFTRSP(scale ? 1 : 0, s.nn1, s.nn2, s.nn1, filter_parameters().CODE, t.fft);
  if (dump && !dump_file.is_open()) {
    const FftFileGeometry g{s.nn1, s.nn2, t.dx, t.dy, t.x0 - s.ox * t.dx, t.y0 - s.oy * t.dy};
    if (!open_anonymous_scratch(dump_file, "~grdspc") || !write_spectrum(dump_file, g, t.fft))
      return false;
  }
  const int32_t nn[2] = {s.nn1, s.nn2};
  fourn(t.fft, 2, nn, -1);
  if (keep && !kept.is_open()) {
    if (!open_anonymous_scratch(kept, "~grdcmp")) return false;
    std::vector<float> row(static_cast<size_t>(s.nxp));
    for (int32_t r = 1; r <= s.nyp; ++r) {
      const float* f = t.fft + fft_index(s, s.qx + 1, s.qy + r);
      for (int32_t i = 0; i < s.nxp; ++i) row[static_cast<size_t>(i)] = f[2 * i];
      if (!kept.write_at(int64_t{r - 1} * s.nxp * 4, row.data(), row.size() * 4)) return false;
    }
  }
  return true;
}

bool read_kept_row(ByteFile& file, const TransformSizes& s, int32_t r, float* row) {
  return file.read_at(int64_t{r - 1} * s.nxp * 4, row, static_cast<size_t>(s.nxp) * 4);
}

}  // namespace qel::transforms

#include "transforms/combined_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gridio/file_names.h"
#include "gridio/geosoft_grid.h"
#include "transforms/derivative_grids.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/operator_application.h"
#include "transforms/fft/fft_plans.h"

namespace qel::transforms {

namespace {

constexpr float kDegrees = 57.29577f;

size_t fft_index(const TransformSizes& s, int32_t c, int32_t r) {
  return 2 *
         ((static_cast<size_t>(r) - 1) * static_cast<size_t>(s.nn1) + (static_cast<size_t>(c) - 1));
}

bool vi_option(const CombinedPass& c, int32_t code) {
  return (code == 111 || code == 106) && c.iparams[1] == 1;
}

bool combine_into_work(CombinedPass& c) {
  WavenumberPass& p = *c.pass;
  const TransformSizes& s = p.sizes;
  const int32_t option = filter_parameters().IPARAM[1];
  std::vector<float> x(static_cast<size_t>(s.nxp)), y(x.size()), row(x.size());
  for (int32_t j = 1; j <= s.nyp; ++j) {
    if (!read_component_row(c.grids[0], s, j, x.data()) ||
        !read_component_row(c.grids[1], s, j, y.data()))
      return false;
    const float* z = p.fft + fft_index(s, s.qx + 1, s.qy + j);
    for (size_t i = 0; i < row.size(); ++i)
      row[i] = combined_value(p.filter_code, option, x[i], y[i], z[2 * i]);
    if (!write_padded_row(*p.work, s, p.work_sense, j, row.data())) return false;
  }
  return true;
}

// The vertical integral of the combined grid: forward, operator 111, inverse.
bool integrate_work(CombinedPass& c) {
  WavenumberPass& p = *c.pass;
  const TransformSizes& s = p.sizes;
  std::fill(p.fft, p.fft + s.reals, 0.0f);
  if (!copy_padded_into_fft(*p.work, s, p.work_sense, p.fft)) return false;
  vertical_integral_in_place(p.fft, s, c.lf);
  return copy_fft_into_padded(*p.work, s, p.work_sense, p.fft);
}

}  // namespace

bool open_saved_spectrum(WavenumberPass& p, const std::array<int32_t, 3>& iparams,
                         const std::array<float, 8>& rparams, ByteFile& spectrum) {
  const TransformSizes& s = p.sizes;
  FilterParameters& f = filter_parameters();
  bool filtered = false;
  if (p.filter_code == 111 && iparams[1] == 1) {
    FFTRSP(0, s.nn1, s.nn2, s.nn1, 111, p.fft);
    filtered = true;
  } else if (p.filter_code == 212 && rparams[2] > 0.0f) {
    // The set-up has already put the thickness in cells for the multilayer form.
    f.RPARAM[0] = 0.0f;
    f.RPARAM[1] = iparams[2] != 0 ? f.RPARAM[2] : static_cast<float>(f.RPARAM[2] / f.CELL_DX);
    FFTRSP(0, s.nn1, s.nn2, s.nn1, 103, p.fft);
    f.RPARAM[0] = rparams[0];
    f.RPARAM[1] = rparams[1];
    filtered = true;
  }
  if (!filtered) return spectrum.open(to_path(p.fft_path), ByteFile::Mode::Read);
  if (!open_anonymous_scratch(spectrum, "~grdspc")) return false;
  return write_spectrum(spectrum, p.fft_geometry, p.fft);
}

bool combined_code(int32_t code, const std::array<int32_t, 3>& iparams,
                   const std::array<float, 8>& rparams) {
  switch (code) {
    case 106:
    case 109:
    case 110:
      return true;
    case 111:
      return iparams[1] == 1;
    case 212:
      // The multilayer and the variable-direction forms have routines of their own.
      return iparams[2] != 1 && !(rparams[5] > 0.0f);
    default:
      return false;
  }
}

float combined_value(int32_t code, int32_t option, float x, float y, float z) {
  if (code == 110) return std::sqrt(x * x + y * y);
  if (code != 109) return std::sqrt(z * z + x * x + y * y);
  const float h = std::sqrt(x * x + y * y);
  if (option == 0) {
    const float t = std::sqrt(z * z + x * x + y * y);
    return t <= 0.0f ? 0.0f : std::acos(std::min(h / t, 0.9999f)) * kDegrees;
  }
  float a = h <= 0.0f ? (z >= 0.0f ? 90.0f : -90.0f) : std::atan(z / h) * kDegrees;
  if (option == 2) a = a >= 0.0f ? 90.0f - a : -90.0f - a;
  return a;
}

bool combined_codes_pass(CombinedPass& c) {
  WavenumberPass& p = *c.pass;
  if (!open_saved_spectrum(p, c.iparams, c.rparams, c.spectrum)) return false;
  DerivativeGridRequest q;
  q.sizes = p.sizes;
  q.input = c.input;
  q.filter_code = p.filter_code;
  q.hf = c.hf;
  q.spectrum = &c.spectrum;
  q.fft = p.fft;
  if (FFT_DERIVATIVE_GRIDS(q, c.grids) != 0 || !combine_into_work(c)) return false;
  if (p.filter_code == 106 && vi_option(c, 106) && !integrate_work(c)) return false;
  return p.work->flush();
}

}  // namespace qel::transforms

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
#include "transforms/filters/filter_record.h"
#include "transforms/filters/operator_forms.h"

namespace qel::transforms {

namespace {

size_t fft_index(const TransformSizes& s, int32_t c, int32_t r) {
  return 2 *
         ((static_cast<size_t>(r) - 1) * static_cast<size_t>(s.nn1) + (static_cast<size_t>(c) - 1));
}

// The combination of a code's components; the magnitude for codes without one of their own.
ComponentCombination combination_of(int32_t code) {
  const FilterRecord* f = find_filter(code);
  return f != nullptr && f->combine != nullptr ? f->combine : total_magnitude;
}

// The total gradient with its vertical-integral option takes a second pass.
bool integrated_total_gradient(const CombinedPass& c) {
  return c.pass->filter_code == FILTER_TOTAL_GRADIENT && c.iparams[1] == 1;
}

bool combine_into_work(CombinedPass& c) {
  WavenumberPass& p = *c.pass;
  const TransformSizes& s = p.sizes;
  const int32_t option = filter_parameters().IPARAM[1];
  const auto combine = combination_of(p.filter_code);
  std::vector<float> x(static_cast<size_t>(s.nxp)), y(x.size()), row(x.size());
  for (int32_t j = 1; j <= s.nyp; ++j) {
    if (!read_component_row(c.grids[0], s, j, x.data()) ||
        !read_component_row(c.grids[1], s, j, y.data()))
      return false;
    const float* z = p.fft + fft_index(s, s.qx + 1, s.qy + j);
    for (size_t i = 0; i < row.size(); ++i) row[i] = combine(option, x[i], y[i], z[2 * i]);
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
  if (p.filter_code == FILTER_VERTICAL_INTEGRAL && iparams[1] == 1) {
    FFTRSP(0, s.nn1, s.nn2, s.nn1, FILTER_VERTICAL_INTEGRAL, p.fft);
    filtered = true;
  } else if (p.filter_code == FILTER_VRMI && rparams[2] > 0.0f) {
    // The set-up has already put the thickness in cells for the multilayer form.
    f.RPARAM[0] = 0.0f;
    f.RPARAM[1] = iparams[2] != 0 ? f.RPARAM[2] : static_cast<float>(f.RPARAM[2] / f.CELL_DX);
    FFTRSP(0, s.nn1, s.nn2, s.nn1, FILTER_MAGNETIC_LAYER, p.fft);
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
  const FilterRecord* f = find_filter(code);
  return f != nullptr && f->combined != nullptr && f->combined(iparams, rparams);
}

float combined_value(int32_t code, int32_t option, float x, float y, float z) {
  return combination_of(code)(option, x, y, z);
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
  return !integrated_total_gradient(c) || integrate_work(c);
}

}  // namespace qel::transforms

#include "transforms/derivative_grids.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/temp_names.h"
#include "gridio/geosoft_grid.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/operator_application.h"
#include "transforms/fft/fft_plans.h"
#include "transforms/filters/filter_code.h"

namespace qel::transforms {

namespace {

size_t fft_index(const TransformSizes& s, int32_t c, int32_t r) {
  return 2 *
         ((static_cast<size_t>(r) - 1) * static_cast<size_t>(s.nn1) + (static_cast<size_t>(c) - 1));
}

int64_t component_row_offset(const TransformSizes& s, int32_t j) {
  return geosoft::HEADER_BYTES + int64_t{j - 1} * s.nxp * 4;
}

bool write_component_header(ByteFile& f, const DerivativeGridRequest& q) {
  geosoft::Header h;
  h.ne = q.sizes.nxp;
  h.nv = q.sizes.nyp;
  h.kx = -2;
  h.de = q.input.dx;
  h.dv = q.input.dy;
  h.x0 = q.input.x0 - q.sizes.px * q.input.dx;
  h.y0 = q.input.y0 - q.sizes.py * q.input.dy;
  return geosoft::write_header(f, h);
}

// Subtracts from the padded window the mean over the input's valid cells.
bool remove_mean(const DerivativeGridRequest& q) {
  const TransformSizes& s = q.sizes;
  std::vector<float> row(static_cast<size_t>(s.nx));
  double sum = 0.0;
  int64_t count = 0;
  for (int32_t j = 1; j <= s.ny; ++j) {
    const int64_t at = geosoft::element_position(q.input.sense, geosoft::HEADER_BYTES, 4, s.nx,
                                                 s.ny, s.ny - j + 1, 1) -
                       1;
    if (!q.input.file->read_at(at, row.data(), row.size() * 4)) return false;
    const float* f = q.fft + fft_index(s, s.ox + 1, s.oy + j);
    for (int32_t i = 0; i < s.nx; ++i) {
      if (row[static_cast<size_t>(i)] > -1.0E30f) {
        sum += f[2 * i];
        ++count;
      }
    }
  }
  if (count < 1) return true;
  const double mean = sum / static_cast<double>(count);
  for (int32_t j = 1; j <= s.nyp; ++j) {
    float* f = q.fft + fft_index(s, s.qx + 1, s.qy + j);
    for (int32_t i = 0; i < s.nxp; ++i) f[2 * i] = static_cast<float>(f[2 * i] - mean);
  }
  return true;
}

bool reload_spectrum(const DerivativeGridRequest& q) {
  return q.spectrum->read_at(geosoft::HEADER_BYTES, q.fft,
                             static_cast<size_t>(q.sizes.reals) * sizeof(float));
}

void set_derivative(double azimuth_deg) {
  FilterParameters& p = filter_parameters();
  p.RPARAM[1] = static_cast<float>(azimuth_deg);
  p.AZIMUTH = 0.0f;
  p.RPARAM[0] = 1.0f;
  set_filter_direction(static_cast<double>(p.RPARAM[1]) - p.AZIMUTH);
}

// Operator, inverse transform and, in the field form, mean removal on the array.
bool component(const DerivativeGridRequest& q, int32_t code, bool mean) {
  filter_parameters().HF_CUTOFF = q.hf;
  FFTRSP(1, q.sizes.nn1, q.sizes.nn2, q.sizes.nn1, code, q.fft);
  const int32_t nn[2] = {q.sizes.nn1, q.sizes.nn2};
  fourn(q.fft, 2, nn, -1);
  return !mean || remove_mean(q);
}

bool save_component(const DerivativeGridRequest& q, ByteFile& grid) {
  if (!open_anonymous_scratch(grid, "~grdcmp") || !write_component_header(grid, q)) return false;
  const TransformSizes& s = q.sizes;
  std::vector<float> row(static_cast<size_t>(s.nxp));
  for (int32_t j = 1; j <= s.nyp; ++j) {
    const float* f = q.fft + fft_index(s, s.qx + 1, s.qy + j);
    for (int32_t i = 0; i < s.nxp; ++i) row[static_cast<size_t>(i)] = f[2 * i];
    if (!write_component_row(grid, s, j, row.data())) return false;
  }
  return true;
}

}  // namespace

bool open_anonymous_scratch(ByteFile& file, std::string_view prefix) {
  const auto p = kestrine::base::make_unique_file(kestrine::base::temp_folder(), prefix, ".tmp");
  if (!p) return false;
  const bool opened = file.open(*p, ByteFile::Mode::Update);
  ::unlink(p->c_str());  // the open file stays usable and vanishes when closed
  return opened;
}

bool field_component_form(int32_t code, int32_t iparam3) {
  return code == FILTER_VRMI || (code == FILTER_TILT_MAP && iparam3 == 1);
}

bool read_component_row(ByteFile& grid, const TransformSizes& s, int32_t j, float* row) {
  return grid.read_at(component_row_offset(s, j), row, static_cast<size_t>(s.nxp) * 4);
}

bool write_component_row(ByteFile& grid, const TransformSizes& s, int32_t j, const float* row) {
  return grid.write_at(component_row_offset(s, j), row, static_cast<size_t>(s.nxp) * 4);
}

int32_t FFT_DERIVATIVE_GRIDS(const DerivativeGridRequest& q, std::array<ByteFile, 3>& grids) {
  constexpr int32_t kFileFailed = -1;
  const bool field = field_component_form(q.filter_code, filter_parameters().IPARAM[2]);
  if (!field) set_derivative(90.0);
  if (!component(q, field ? FILTER_FIELD_X : FILTER_HORIZONTAL_DERIVATIVE, field) ||
      !save_component(q, grids[0]))
    return kFileFailed;
  if (!reload_spectrum(q)) return kFileFailed;
  if (!field) set_derivative(0.0);
  if (!component(q, field ? FILTER_FIELD_Y : FILTER_HORIZONTAL_DERIVATIVE, field) ||
      !save_component(q, grids[1]))
    return kFileFailed;
  if (!reload_spectrum(q)) return kFileFailed;
  if (!field) filter_parameters().RPARAM[0] = 1.0f;
  const bool euler = q.filter_code == FILTER_EULER;
  const bool third_kept = euler || q.filter_code == FILTER_VRMI;
  if (!component(q, field ? FILTER_FIELD_Z : FILTER_VERTICAL_DERIVATIVE, field || euler))
    return kFileFailed;
  if (third_kept && !save_component(q, grids[2])) return kFileFailed;
  return 0;
}

bool FFT_SPECTRUM_GRIDS(const std::string& name, int32_t l1, int32_t l2, int32_t column_offset,
                        int32_t row_offset, double x0, double y0, double dx, double dy,
                        const float* data) {
  if (l1 < 1 || l2 < 1) return false;
  for (int part = 0; part < 2; ++part) {
    float lo = data[part], hi = data[part];
    for (size_t k = 0; k < static_cast<size_t>(l1) * static_cast<size_t>(l2); ++k) {
      lo = std::min(lo, data[2 * k + static_cast<size_t>(part)]);
      hi = std::max(hi, data[2 * k + static_cast<size_t>(part)]);
    }
    geosoft::Header h;
    h.ne = l1;
    h.nv = l2;
    h.kx = -2;
    h.x0 = x0 - column_offset * dx;
    h.y0 = y0 - row_offset * dy;
    h.de = dx;
    h.dv = dy;
    h.zmin = lo;
    h.zmax = hi;
    h.zmed = h.zmean = 0.0f;
    ByteFile f;
    if (!f.open(to_path(name + (part == 0 ? "_real.grd" : "_imag.grd")), ByteFile::Mode::Create) ||
        !geosoft::write_header(f, h))
      return false;
    std::vector<float> row(static_cast<size_t>(l1));
    int64_t at = geosoft::HEADER_BYTES;
    for (int32_t k = 0; k < l2; ++k) {
      const int32_t r = (k + l2 / 2) % l2;  // rows l2/2 + 1 ... l2, then 1 ... l2/2
      for (int32_t i = 0; i < l1; ++i) {
        const int32_t c = (i + l1 / 2) % l1;
        row[static_cast<size_t>(i)] =
            data[2 * (static_cast<size_t>(r) * static_cast<size_t>(l1) + static_cast<size_t>(c)) +
                 static_cast<size_t>(part)];
      }
      if (!f.write_at(at, row.data(), row.size() * 4)) return false;
      at += int64_t{l1} * 4;
    }
    if (!f.flush()) return false;
  }
  return true;
}

}  // namespace qel::transforms

#include "transforms/transform_ensemble.h"

#include <cmath>
#include <memory>
#include <vector>

#include "common/abi.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "transforms/derivative_grids.h"
#include "transforms/ensemble_components.h"
#include "transforms/fft/fft_plans.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/operator_application.h"
#include "transforms/transform_log.h"
#include "transforms/reuse_files.h"
#include "transforms/transform_names.h"
#include "transforms/fft/wavenumber_pass.h"
#include "transforms/filters/filter_code.h"

namespace qel::transforms {

namespace {

constexpr int32_t kOutputs = 24;
constexpr int32_t kFileFailed = -1;

struct Output {
  const char* suffix;
  const char* title;
  const char* name;
  std::array<int32_t, 3> components;  // composite outputs; {b, 0, 0} for single ones
};

const Output kOutputTable[kOutputs + 1] = {
    {"_detrend.grd", "", "", {0, 0, 0}},
    {"_dx.grd", "Horizontal X gradient", "HGx", {1, 0, 0}},
    {"_dy.grd", "Horizontal Y gradient", "HGy", {2, 0, 0}},
    {"_dz.grd", "Vertical gradient", "VG", {3, 0, 0}},
    {"_dzdx.grd", "Horizontal X gradient of VG", "dxVG", {4, 0, 0}},
    {"_dzdy.grd", "Horizontal Y gradient of VG", "dyVG", {5, 0, 0}},
    {"_d2dx.grd", "Second Horizontal X gradient", "d2dx", {6, 0, 0}},
    {"_d2dy.grd", "Second Horizontal Y gradient", "d2dy", {7, 0, 0}},
    {"_d2dz.grd", "Second Vertical gradient", "d2dz", {8, 0, 0}},
    {"_dxdy.grd", "Horizontal XY gradient", "dxdy", {9, 0, 0}},
    {"_grad.grd", "Gradient", "GRAD", {1, 2, 3}},
    {"_del.grd", "Del^2", "Del^2", {6, 7, 8}},
    {"_VI.grd", "Vertical Integral", "VI", {12, 0, 0}},
    {"_VIdx.grd", "Horizontal X gradient of VI", "VIdx", {13, 0, 0}},
    {"_VIdy.grd", "Horizontal Y gradient of VI", "VIdy", {14, 0, 0}},
    {"_VIdz.grd", "Vertical gradient of VI", "VIdz", {15, 0, 0}},
    {"_VI2.grd", "Second Vertical Integral", "VI2", {16, 0, 0}},
    {"_AS.grd", "Total gradient", "AS", {1, 2, 3}},
    {"_ASVI.grd", "Vertical integral of Total gradient", "ASVI", {1, 2, 3}},
    {"_VIAS.grd", "Total gradient of Vertical integral", "VIAS", {13, 14, 15}},
    {"_RTP.grd", "Reduction to the Pole", "RTP", {20, 0, 0}},
    {"_Tx.grd", "Tx", "Tx", {21, 0, 0}},
    {"_Ty.grd", "Ty", "Ty", {22, 0, 0}},
    {"_Tz.grd", "Tz", "Tz", {23, 0, 0}},
    {"_VRMI.grd", "VRMI", "VRMI", {21, 22, 23}},
};

bool composite(int32_t b) { return kOutputTable[b].components[1] != 0; }

size_t fft_index(const TransformSizes& s, int32_t c, int32_t r) {
  return 2 *
         ((static_cast<size_t>(r) - 1) * static_cast<size_t>(s.nn1) + (static_cast<size_t>(c) - 1));
}

class Ensemble {
 public:
  explicit Ensemble(const EnsembleRequest& q) : q_(q), s_(q.sizes) {}

  int32_t run();

 private:
  bool selected(int32_t b) const { return selected_[static_cast<size_t>(b)]; }
  bool any_selected(std::initializer_list<int32_t> bs) const {
    for (int32_t b : bs)
      if (selected(b)) return true;
    return false;
  }
  bool kept_component(int32_t c) const;
  bool load(ByteFile& source) {
    return source.read_at(geosoft::HEADER_BYTES, q_.fft, static_cast<size_t>(s_.reals) * 4);
  }
  bool vertical_integral_step();
  bool layer_step();
  bool compute_component(int32_t c);
  bool component_mean(int32_t c);
  bool combine(int32_t b);
  bool write_copy();
  // The row also goes to the secondary output, when there is one.
  bool to_secondary(const float* row);
  bool write_result(int32_t b);
  bool input_row_from_north(int32_t j, float* row) {
    const int64_t at = geosoft::element_position(q_.input.sense, geosoft::HEADER_BYTES, 4, s_.nx,
                                                 s_.ny, s_.ny + 1 - j, 1) -
                       1;
    return q_.input.file->read_at(at, row, static_cast<size_t>(s_.nx) * 4);
  }
  int64_t output_row_offset(int32_t j) const {
    return geosoft::element_position(1, geosoft::HEADER_BYTES, 4, s_.nx, s_.ny, s_.ny + 1 - j, 1) -
           1;
  }
  geosoft::Header output_header(float zmin, float zmax) const {
    geosoft::Header h;
    h.ne = s_.nx;
    h.nv = s_.ny;
    h.kx = 1;
    h.x0 = q_.input.x0;
    h.y0 = q_.input.y0;
    h.de = q_.input.dx;
    h.dv = q_.input.dy;
    h.zmin = zmin;
    h.zmax = zmax;
    return h;
  }
  ComponentTransform transform() const {
    ComponentTransform t;
    t.sizes = s_;
    t.lf = q_.lf;
    t.hf = q_.hf;
    t.options = q_.options;
    t.magnetic = q_.magnetic;
    t.x0 = q_.input.x0;
    t.y0 = q_.input.y0;
    t.dx = q_.input.dx;
    t.dy = q_.input.dy;
    t.fft = q_.fft;
    return t;
  }

  const EnsembleRequest& q_;
  const TransformSizes& s_;
  std::array<bool, kOutputs + 1> selected_{};
  bool vi_spectrum_needed_ = false, layer_ = false;
  std::array<ByteFile, 31> components_;
  std::array<double, 31> means_{};
  ByteFile vi_spectrum_, layer_spectrum_;
  std::unique_ptr<float[]> input_row_, rows_;
};

bool Ensemble::kept_component(int32_t c) const {
  switch (c) {
    case 1:
    case 2:
    case 3:
      return any_selected({10, 17, 18});
    case 6:
    case 7:
    case 8:
      return selected(11);
    case 12:
      return any_selected({13, 14, 15, 19});
    case 13:
    case 14:
    case 15:
      return true;
    case 21:
    case 22:
    case 23:
      return layer_ || selected(24);
    default:
      return false;
  }
}

bool Ensemble::vertical_integral_step() {
  if (components_[12].is_open() && (!vi_spectrum_needed_ || vi_spectrum_.is_open())) return true;
  if (!load(*q_.coefficients)) return false;
  return TRANSFORM_COMPONENT(transform(), 12, kept_component(12), components_[12],
                             vi_spectrum_needed_, vi_spectrum_, true);
}

bool Ensemble::layer_step() {
  if (layer_spectrum_.is_open()) return true;
  if (!load(*q_.coefficients)) return false;
  FilterParameters& p = filter_parameters();
  p.CODE = FILTER_MAGNETIC_LAYER;
  p.RPARAM[0] = 0.0f;
  p.RPARAM[1] = static_cast<float>(q_.magnetic[2] / p.CELL_DX);
  FFTRSP(0, s_.nn1, s_.nn2, s_.nn1, FILTER_MAGNETIC_LAYER, q_.fft);
  const FftFileGeometry g{s_.nn1,
                          s_.nn2,
                          q_.input.dx,
                          q_.input.dy,
                          q_.input.x0 - s_.ox * q_.input.dx,
                          q_.input.y0 - s_.oy * q_.input.dy};
  return open_anonymous_scratch(layer_spectrum_, "~grdspc") &&
         write_spectrum(layer_spectrum_, g, q_.fft);
}

bool Ensemble::component_mean(int32_t c) {
  double sum = 0.0;
  int64_t count = 0;
  for (int32_t j = 1; j <= s_.ny; ++j) {
    if (!input_row_from_north(j, input_row_.get())) return false;
    const float* f = q_.fft + fft_index(s_, s_.ox + 1, s_.oy + j);
    for (int32_t i = 0; i < s_.nx; ++i)
      if (input_row_[static_cast<size_t>(i)] > -1.0E30f) {
        sum += f[2 * i];
        ++count;
      }
  }
  means_[static_cast<size_t>(c)] = count > 0 ? sum / static_cast<double>(count) : 0.0;
  return true;
}

bool Ensemble::compute_component(int32_t c) {
  ByteFile* source = q_.coefficients;
  int32_t index = c;
  bool scale = true;
  if (c >= 13 && c <= 15) {
    source = &vi_spectrum_;
    index = c - 12;
    scale = false;
  } else if (c >= 21 && c <= 23 && layer_) {
    source = &layer_spectrum_;
  }
  if (!load(*source)) return false;
  ByteFile no_dump;
  if (!TRANSFORM_COMPONENT(transform(), index, kept_component(c),
                           components_[static_cast<size_t>(c)], false, no_dump, scale))
    return false;
  return c < 21 || c > 23 || component_mean(c);
}

bool Ensemble::combine(int32_t b) {
  const auto& cs = kOutputTable[b].components;
  std::fill(q_.fft, q_.fft + s_.reals, 0.0f);
  const size_t n = static_cast<size_t>(s_.nxp);
  float* r1 = rows_.get();
  float* r2 = r1 + n;
  float* r3 = r2 + n;
  for (int32_t r = 1; r <= s_.nyp; ++r) {
    if (!read_kept_row(components_[static_cast<size_t>(cs[0])], s_, r, r1) ||
        !read_kept_row(components_[static_cast<size_t>(cs[1])], s_, r, r2) ||
        !read_kept_row(components_[static_cast<size_t>(cs[2])], s_, r, r3))
      return false;
    float* f = q_.fft + fft_index(s_, s_.qx + 1, s_.qy + r);
    for (size_t i = 0; i < n; ++i) {
      float v;
      if (b == 11) {
        v = r1[i] + r2[i] + r3[i];
      } else if (b == 24) {
        const double a = r1[i] - means_[21], c = r2[i] - means_[22], d = r3[i] - means_[23];
        v = static_cast<float>(std::sqrt(a * a + c * c + d * d));
      } else {
        v = std::sqrt(r1[i] * r1[i] + r2[i] * r2[i] + r3[i] * r3[i]);
      }
      f[2 * i] = v;
    }
  }
  if (b == 18) vertical_integral_in_place(q_.fft, s_, q_.lf);
  return true;
}

bool Ensemble::to_secondary(const float* row) {
  return !q_.secondary || q_.secondary->write(row, static_cast<size_t>(s_.nx) * 4);
}

bool Ensemble::write_copy() {
  ByteFile out;
  if (!out.open(to_path(ensemble_result_name(q_.output, 0)), ByteFile::Mode::Create) ||
      !geosoft::write_header(out, output_header(DUMMY_R4, DUMMY_R4)))
    return false;
  float lo = 1.0E32f, hi = -1.0E32f;
  for (int32_t j = 1; j <= s_.ny; ++j) {
    if (!input_row_from_north(j, input_row_.get())) return false;
    for (int32_t i = 0; i < s_.nx; ++i) {
      const float v = input_row_[static_cast<size_t>(i)];
      if (v >= -1.0E30f) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    if (!out.write_at(output_row_offset(j), input_row_.get(), static_cast<size_t>(s_.nx) * 4) ||
        !to_secondary(input_row_.get()))
      return false;
  }
  return geosoft::write_range(out, lo, hi) && out.flush();
}

bool Ensemble::write_result(int32_t b) {
  ByteFile out;
  if (!out.open(to_path(ensemble_result_name(q_.output, b)), ByteFile::Mode::Create) ||
      !geosoft::write_header(out, output_header(DUMMY_R4, DUMMY_R4)))
    return false;
  float lo = 1.0E32f, hi = -1.0E32f;
  std::vector<float> values(static_cast<size_t>(s_.nx));
  const bool centred = b >= 21 && b <= 23;
  for (int32_t j = 1; j <= s_.ny; ++j) {
    if (!input_row_from_north(j, input_row_.get())) return false;
    const float* f = q_.fft + fft_index(s_, s_.ox + 1, s_.oy + j);
    for (int32_t i = 0; i < s_.nx; ++i) {
      float v = f[2 * i];
      if (input_row_[static_cast<size_t>(i)] < -1.0E30f) {
        v = DUMMY_R4;
      } else {
        if (centred) v = static_cast<float>(v - means_[static_cast<size_t>(b)]);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      values[static_cast<size_t>(i)] = v;
    }
    if (!out.write_at(output_row_offset(j), values.data(), values.size() * 4) ||
        !to_secondary(values.data()))
      return false;
  }
  std::string title = kOutputTable[b].title;
  title.resize(48, ' ');
  q_.log->line(" ");
  q_.log->line("Transform: " + title);
  if (hi > lo) {
    q_.log->line("Transformed data range : " + fixed_field(lo, 12, 4) + fixed_field(hi, 12, 4));
  } else {
    q_.log->line("Transformed data range : *,*");
  }
  if (!geosoft::write_range(out, lo, hi) || !out.flush()) return false;
  out.close();
  row_pause();
  return true;
}

int32_t Ensemble::run() {
  int32_t mask = filter_parameters().IPARAM[2];
  for (int32_t b = 0; b <= kOutputs && mask > 0; ++b) {
    selected_[static_cast<size_t>(b)] = mask % 2 == 1;
    mask /= 2;
  }
  vi_spectrum_needed_ = any_selected({13, 14, 15, 19});
  layer_ = any_selected({21, 22, 23, 24}) && q_.magnetic[2] > 0.0f;

  input_row_ = try_alloc_work<float>(static_cast<size_t>(s_.nx));
  rows_ = try_alloc_work<float>(3 * static_cast<size_t>(s_.nxp));
  if (!input_row_ || !rows_) return ALLOCATION_FAILED;
  if (q_.secondary) q_.secondary->seek(0);

  if (selected(0) && !write_copy()) return kFileFailed;
  for (int32_t b = 1; b <= kOutputs; ++b) {
    if (!selected(b)) continue;
    FilterParameters& p = filter_parameters();
    p.FILTER_NAME = kOutputTable[b].name;
    p.FILTER_NAME_LEN = static_cast<int32_t>(p.FILTER_NAME.size());
    bool done = false;
    if (b == 12 || (b >= 13 && b <= 15) || b == 19) {
      if (!vertical_integral_step()) return kFileFailed;
      done = b == 12;
    }
    if (b >= 21 && layer_ && !layer_step()) return kFileFailed;
    if (!done) {
      // Outputs run in increasing order, so a single output's own component is never
      // kept yet: it is computed into the array, where the result is read from.
      for (int32_t c : kOutputTable[b].components) {
        if (c != 0 && !components_[static_cast<size_t>(c)].is_open() && !compute_component(c))
          return kFileFailed;
      }
      if (composite(b) && !combine(b)) return kFileFailed;
    }
    if (!write_result(b)) return kFileFailed;
  }
  q_.log->line(" ");
  return 0;
}

}  // namespace

const char* ensemble_suffix(int32_t output) {
  return output >= 0 && output <= kOutputs ? kOutputTable[output].suffix : "";
}

std::string ensemble_result_name(const std::string& output, int32_t result) {
  std::string name = name_before_last_dot(output) + ensemble_suffix(result);
  if (name.size() > 260) name.resize(260);
  return name;
}

int32_t MULTI_OUTPUT_TRANSFORM(const EnsembleRequest& q) {
  Ensemble e(q);
  return e.run();
}

}  // namespace qel::transforms

#include "transforms/design/operator_application.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "gridio/text/number_editing.h"
#include "gridio/text/unit_io.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"

namespace qel::transforms {

namespace {

using cfloat = std::complex<float>;
using cdouble = std::complex<double>;

constexpr int kBins = 256;  // of width 1/512 cycle per cell, up to k = 0.5
constexpr int kRows = 255;  // rows of the spectrum file

struct Spectrum {
  std::array<float, kBins> count{};
  std::array<float, kBins> before{};
  std::array<float, kBins> after{};
};

int32_t signed_frequency(int32_t index, int32_t n) {
  return index <= n / 2 ? index - 1 : index - 1 - n;
}

int bin_of(float k) { return static_cast<int>(512.0f * k); }

// A factor that is real multiplies both parts in single precision; a complex one is
// multiplied in double and stored back in single.
void scale(float* f, double factor) {
  const float r = static_cast<float>(factor);
  f[0] *= r;
  f[1] *= r;
}

void multiply(float* f, double re, double im) {
  const cdouble z = cdouble(f[0], f[1]) * cdouble(re, im);
  f[0] = static_cast<float>(z.real());
  f[1] = static_cast<float>(z.imag());
}

void apply_operator(int32_t code, double u, double v, float k, float* f) {
  FilterParameters& p = filter_parameters();
  double re = 0.0, im = 0.0;
  switch (code) {
    case 100:
      scale(f, SMOOTHING_FILTER_RESPONSE(u, v));
      return;
    case 101:
    case 114:
      scale(f, CONTINUATION_RESPONSE(u, v));
      return;
    case 102:
    case 106:
      scale(f, high_wavenumber_taper(k) * VERTICAL_DERIVATIVE_RESPONSE(u, v));
      return;
    case 103:
      scale(f, MAGNETIC_LAYER_RESPONSE(u, v));
      return;
    case 104:
      scale(f, GRAVITY_LAYER_RESPONSE(u, v));
      return;
    case 105:
      scale(f, CONTINUATION_RESIDUAL_RESPONSE(u, v));
      return;
    case 111:
      scale(f, VERTICAL_INTEGRAL_RESPONSE(u, v));
      return;
    case 115:
      scale(f, STRIKE_FILTER_RESPONSE(u, v));
      return;
    case 116:
      scale(f, TENSOR_TRANSFORM_RESPONSE(u, v));
      return;
    case 201:
      RTP_RESPONSE(u, v, re, im);
      break;
    case 202:
      RTE_RESPONSE(u, v, re, im);
      break;
    case 203:
      PSEUDO_GRAVITY_RESPONSE(u, v, re, im);
      break;
    case 204:
      DIRECTIONAL_DERIVATIVE_RESPONSE(u, v, re, im);
      break;
    case 206:
    case 207: {
      DIRECTIONAL_DERIVATIVE_RESPONSE(u, v, re, im);
      const float vd = static_cast<float>(VERTICAL_DERIVATIVE_RESPONSE(u, v));
      re *= vd;
      im *= vd;
      break;
    }
    case 208: {
      // d2/dxdy: the x derivative times the y derivative, each set in the block.
      p.DIR_SIN = 1.0;
      p.DIR_COS = 0.0;
      double xr = 0.0, xi = 0.0;
      DIRECTIONAL_DERIVATIVE_RESPONSE(u, v, xr, xi);
      p.DIR_COS = 1.0;
      p.DIR_SIN = 0.0;
      double yr = 0.0, yi = 0.0;
      DIRECTIONAL_DERIVATIVE_RESPONSE(u, v, yr, yi);
      const cfloat z = cfloat(static_cast<float>(xr), static_cast<float>(xi)) *
                       cfloat(static_cast<float>(yr), static_cast<float>(yi));
      re = z.real();
      im = z.imag();
      break;
    }
    case 209: {
      DIRECTIONAL_DERIVATIVE_RESPONSE(u, v, re, im);
      const float vi = static_cast<float>(VERTICAL_INTEGRAL_RESPONSE(u, v));
      re *= vi;
      im *= vi;
      break;
    }
    case 210:
      scale(f, static_cast<float>(VERTICAL_DERIVATIVE_RESPONSE(u, v)) *
                   VERTICAL_INTEGRAL_RESPONSE(u, v));
      return;
    case 211:
      PHASE_FLIP_RESPONSE(u, v, re, im);
      break;
    case 217:
      APPARENT_SUSCEPTIBILITY_RESPONSE(u, v, re, im);
      break;
    case 312:
      TX_RESPONSE(u, v, re, im);
      break;
    case 313:
      TY_RESPONSE(u, v, re, im);
      break;
    case 314:
      TZ_RESPONSE(u, v, re, im);
      break;
    default:
      return;
  }
  multiply(f, re, im);
}

bool is_component(int32_t code) { return code >= 312 && code <= 314; }

// Bin means with bin 0 (the constant term) cleared, then a 1-2-1 smoothing.
std::array<double, kRows> smoothed_means(const std::array<float, kBins>& sum,
                                         const std::array<float, kBins>& count) {
  std::array<float, kBins> mean{};
  for (int b = 1; b < kBins; ++b) mean[b] = count[b] != 0.0f ? sum[b] / count[b] : sum[b];
  std::array<double, kRows> out{};
  for (int b = 1; b < kRows; ++b) {
    out[b] = 0.25f * (mean[b - 1] + mean[b + 1]) + 0.5f * mean[b];
  }
  return out;
}

std::string spectrum_field(double value) { return " " + modelling::edit_general(value, 12, 6); }

void write_power_spectrum(const std::array<double, kRows>& before,
                          const std::array<double, kRows>& after) {
  const int32_t unit = modelling::open_text_output(power_spectrum_file_name());
  // The transform does not depend on the file: one that cannot be made is left out.
  if (unit < 0) return;
  const double dx = filter_parameters().CELL_DX;
  modelling::write_line(unit, "Radius      Power       Transformed");
  for (int b = 0; b < kRows; ++b) {
    modelling::write_line(
        unit, spectrum_field(b * dx) + spectrum_field(before[b]) + spectrum_field(after[b]));
  }
  modelling::close_text_unit(unit);
}

// Share of the smoothed power above each row, for the spectral shaping; rows past the
// table take no power.
std::array<float, kBins> power_share_above(const std::array<double, kRows>& before) {
  std::array<double, kRows> cumulative{};
  for (int b = 1; b < kRows; ++b) cumulative[b] = cumulative[b - 1] + before[b];
  std::array<float, kBins> share{};
  share.fill(1.0f);
  const double total = cumulative[kRows - 1];
  // A spectrum without power leaves nothing to shape.
  if (!(total > 0.0)) return share;
  for (int b = 1; b < kRows; ++b) share[b] = static_cast<float>(1.0 - cumulative[b] / total);
  share[kBins - 1] = 0.0f;
  return share;
}

}  // namespace

bool single_operator_code(int32_t code) {
  switch (code) {
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 115:
    case 116:
    case 202:
    case 203:
    case 204:
    case 206:
    case 207:
    case 208:
    case 209:
    case 210:
    case 211:
    case 217:
      return true;
    default:
      return false;
  }
}

void apply_wavenumber_operator(int32_t code, double u, double v, float k, float* f) {
  apply_operator(code, u, v, k, f);
}

std::string spectrum_value_field(double value) { return spectrum_field(value); }

double first_axis_wavenumber(int32_t j, int32_t n) {
  return static_cast<double>(-static_cast<float>(signed_frequency(j, n)) / static_cast<float>(n));
}

double second_axis_wavenumber(int32_t i, int32_t n) {
  return static_cast<double>(static_cast<float>(signed_frequency(i, n)) / static_cast<float>(n));
}

std::string power_spectrum_file_name() {
  const FilterParameters& p = filter_parameters();
  const auto take = [](const std::string& s, int32_t len) {
    return s.substr(0, static_cast<size_t>(std::clamp<int32_t>(len, 0, int32_t(s.size()))));
  };
  const std::string prefix = take(p.SPECTRUM_PREFIX, p.SPECTRUM_PREFIX_LEN);
  if (prefix.find_first_not_of(' ') == std::string::npos) return "power_fft.dat";
  return prefix + "_" + take(p.FILTER_NAME, p.FILTER_NAME_LEN) + ".dat";
}

void FFTRSP(int32_t normalise, int32_t nx, int32_t ny, int32_t ld, int32_t code,
            float* coefficients) {
  if (nx < 1 || ny < 1) return;
  const FilterParameters& p = filter_parameters();
  Spectrum spectrum;
  const float cells = static_cast<float>(nx) * static_cast<float>(ny);
  double sum_re = 0.0, sum_im = 0.0;
  for (int32_t i = 1; i <= ny; ++i) {
    const double v = second_axis_wavenumber(i, ny);
    float* row = coefficients + 2 * static_cast<int64_t>(i - 1) * ld;
    for (int32_t j = 1; j <= nx; ++j) {
      const double u = first_axis_wavenumber(j, nx);
      float* f = row + 2 * static_cast<int64_t>(j - 1);
      if (normalise == 1) {
        f[0] /= cells;
        f[1] /= cells;
      }
      const float k = static_cast<float>(std::sqrt(u * u + v * v));
      const bool binned = k < 0.5f;
      const int b = binned ? bin_of(k) : 0;
      if (binned) {
        spectrum.count[b] += 1.0f;
        spectrum.before[b] += f[0] * f[0] + f[1] * f[1];
      }
      apply_operator(code, u, v, k, f);
      if (binned) spectrum.after[b] += f[0] * f[0] + f[1] * f[1];
      sum_re += f[0];
      sum_im += f[1];
    }
  }
  if (is_component(code)) {
    // The component's inverse transform is 0 at the first grid node.
    coefficients[0] = static_cast<float>(-(sum_re - coefficients[0]));
    coefficients[1] = static_cast<float>(-(sum_im - coefficients[1]));
  }

  const bool write_file = (p.POWER_SPECTRUM_ON & 1) != 0;
  const bool shape = code == -101 && p.RPARAM[0] < 0.0f;
  if (!write_file && !shape) return;
  spectrum.before[0] = spectrum.after[0] = 0.0f;
  const auto before = smoothed_means(spectrum.before, spectrum.count);
  if (write_file) write_power_spectrum(before, smoothed_means(spectrum.after, spectrum.count));
  if (!shape) return;
  const std::array<float, kBins> share = power_share_above(before);
  for (int32_t i = 1; i <= ny; ++i) {
    const double v = second_axis_wavenumber(i, ny);
    float* row = coefficients + 2 * static_cast<int64_t>(i - 1) * ld;
    for (int32_t j = 1; j <= nx; ++j) {
      const double u = first_axis_wavenumber(j, nx);
      const float k = static_cast<float>(std::sqrt(u * u + v * v));
      scale(row + 2 * static_cast<int64_t>(j - 1),
            k < 0.5f ? std::pow(share[bin_of(k)], 0.125f) : 0.0f);
    }
  }
}

}  // namespace qel::transforms

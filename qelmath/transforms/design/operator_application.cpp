#include "transforms/design/operator_application.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/work_memory.h"
#include "gridio/text/number_editing.h"
#include "gridio/text/unit_io.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/filters/filter_record.h"
#include "transforms/filters/operator_forms.h"

namespace qel::transforms {

namespace {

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

// The operator of the filter on one coefficient; a code without one leaves it unchanged.
void apply_operator(const FilterRecord* filter, double u, double v, float k, float* f) {
  if (filter != nullptr && filter->apply != nullptr) filter->apply(u, v, k, f);
}

// The single-precision factors of a filter's even real operator, one for each pair of
// frequency magnitudes (|fu|, |fv|): the wavenumbers of opposite frequencies are exact
// negatives of each other, so the four coefficients of a pair share their factor bit for
// bit. Not ready for other filters, or without the memory (the operator is then applied
// per coefficient, as it would be anyway).
class EvenFactors {
 public:
  EvenFactors(const FilterRecord* filter, int32_t nx, int32_t ny) {
    if (filter == nullptr || filter->even_response == nullptr) return;
    const auto largest = [](int32_t n) {
      int32_t m = 0;
      for (int32_t index = 1; index <= n; ++index)
        m = std::max(m, std::abs(signed_frequency(index, n)));
      return m;
    };
    width_ = largest(nx) + 1;
    const int32_t height = largest(ny) + 1;
    const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height);
    factors_ = try_alloc_work<float>(cells);
    bins_ = try_alloc_work<int16_t>(cells);
    if (!factors_ || !bins_) {
      factors_.reset();
      return;
    }
    for (int32_t b = 0; b < height; ++b) {
      const double v = static_cast<double>(static_cast<float>(b) / static_cast<float>(ny));
      for (int32_t a = 0; a < width_; ++a) {
        const double u = static_cast<double>(static_cast<float>(a) / static_cast<float>(nx));
        const size_t at =
            static_cast<size_t>(b) * static_cast<size_t>(width_) + static_cast<size_t>(a);
        factors_[at] = static_cast<float>(filter->even_response(u, v));
        const float k = static_cast<float>(std::sqrt(u * u + v * v));
        bins_[at] = static_cast<int16_t>(k < 0.5f ? bin_of(k) : -1);
      }
    }
  }
  bool ready() const { return factors_ != nullptr; }
  size_t place(int32_t fu, int32_t fv) const {
    return static_cast<size_t>(fv) * static_cast<size_t>(width_) + static_cast<size_t>(fu);
  }
  float factor(size_t at) const { return factors_[at]; }
  // The spectrum bin of the radius, or -1 past the table.
  int bin(size_t at) const { return bins_[at]; }

 private:
  int32_t width_ = 0;
  std::unique_ptr<float[]> factors_;
  std::unique_ptr<int16_t[]> bins_;
};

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
  const FilterRecord* filter = find_filter(code);
  Spectrum spectrum;
  const float cells = static_cast<float>(nx) * static_cast<float>(ny);
  // Dividing by a power of two is multiplying by its reciprocal, exactly.
  const bool power_of_two = (nx & (nx - 1)) == 0 && (ny & (ny - 1)) == 0;
  const float reciprocal = 1.0f / cells;
  const EvenFactors even(filter, nx, ny);
  double sum_re = 0.0, sum_im = 0.0;
  for (int32_t i = 1; i <= ny; ++i) {
    const double v = second_axis_wavenumber(i, ny);
    const int32_t fv = std::abs(signed_frequency(i, ny));
    float* row = coefficients + 2 * static_cast<int64_t>(i - 1) * ld;
    for (int32_t j = 1; j <= nx; ++j) {
      float* f = row + 2 * static_cast<int64_t>(j - 1);
      if (normalise == 1) {
        if (power_of_two) {
          f[0] *= reciprocal;
          f[1] *= reciprocal;
        } else {
          f[0] /= cells;
          f[1] /= cells;
        }
      }
      if (even.ready()) {
        const size_t at = even.place(std::abs(signed_frequency(j, nx)), fv);
        const int b = even.bin(at);
        if (b >= 0) {
          spectrum.count[b] += 1.0f;
          spectrum.before[b] += f[0] * f[0] + f[1] * f[1];
        }
        const float r = even.factor(at);
        f[0] *= r;
        f[1] *= r;
        if (b >= 0) spectrum.after[b] += f[0] * f[0] + f[1] * f[1];
      } else {
        const double u = first_axis_wavenumber(j, nx);
        const float k = static_cast<float>(std::sqrt(u * u + v * v));
        const bool binned = k < 0.5f;
        const int b = binned ? bin_of(k) : 0;
        if (binned) {
          spectrum.count[b] += 1.0f;
          spectrum.before[b] += f[0] * f[0] + f[1] * f[1];
        }
        apply_operator(filter, u, v, k, f);
        if (binned) spectrum.after[b] += f[0] * f[0] + f[1] * f[1];
      }
      sum_re += f[0];
      sum_im += f[1];
    }
  }
  if (filter != nullptr && filter->zero_sum) {
    // The component's inverse transform is 0 at the first grid node.
    coefficients[0] = static_cast<float>(-(sum_re - coefficients[0]));
    coefficients[1] = static_cast<float>(-(sum_im - coefficients[1]));
  }

  const bool write_file = (p.POWER_SPECTRUM_ON & 1) != 0;
  const bool shape = code == SPECTRAL_SHAPING_CODE && p.RPARAM[0] < 0.0f;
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
      scale_coefficient(row + 2 * static_cast<int64_t>(j - 1),
                        k < 0.5f ? std::pow(share[bin_of(k)], 0.125f) : 0.0f);
    }
  }
}

}  // namespace qel::transforms

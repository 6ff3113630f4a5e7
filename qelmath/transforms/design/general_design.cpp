// Full kernels of the complex operators (codes of 200 and above): the operator sampled
// on a frequency grid centred on zero and transformed back by a direct sum.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "common/work_memory.h"
#include "gridio/text/unit_io.h"
#include "transforms/design/convolution_design.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/filters/filter_record.h"

namespace qel::transforms {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// +1 or -1: the sign of the frequencies the general design samples.
constexpr double kGeneralSampleSign = -1.0;

// Samples at the frequencies ((i - hx) / nx, (j - hy) / ny) times `sign`.
int32_t sample(int32_t nx, int32_t ny, float* re, float* im, double sign) {
  const size_t cells = static_cast<size_t>(nx) * static_cast<size_t>(ny);
  for (size_t k = 0; k < cells; ++k) {
    re[k] = 1.0f;
    im[k] = 0.0f;
  }
  const FilterRecord* filter = find_filter(filter_parameters().CODE);
  const bool sampled = filter != nullptr && filter->general != nullptr;
  const int32_t hx = (nx - 1) / 2, hy = (ny - 1) / 2;
  for (int32_t j = 0; j < ny; ++j) {
    const float v = static_cast<float>(j - hy) / static_cast<float>(ny);
    for (int32_t i = 0; i < nx; ++i) {
      const float u = static_cast<float>(i - hx) / static_cast<float>(nx);
      // A code without samples stops at the first one.
      if (!sampled) return kDesignCodeNotSampled;
      double a = 0.0, b = 0.0;
      filter->general(sign * u, sign * v, a, b);
      const size_t k = kernel_index(nx, i, j);
      const double r0 = re[k], i0 = im[k];
      re[k] = static_cast<float>(r0 * a - i0 * b);
      im[k] = static_cast<float>(i0 * a + r0 * b);
    }
  }
  return 0;
}

// The design's listings go to the open transform log, else to the standard error stream.
void listing(const std::string& line) {
  const int32_t unit = filter_parameters().LOG_HANDLE;
  if (unit > 0) {
    modelling::write_line(unit, line);
  } else {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
  }
}

void list_matrix(const float* values, int32_t nx, int32_t ny) {
  for (const std::string& line : matrix_lines(values, nx, ny, true, 12, 4)) listing(line);
}

}  // namespace

int32_t SAMPLE_GENERAL_RESPONSE(int32_t nx, int32_t ny, float* re, float* im) {
  return sample(nx, ny, re, im, 1.0);
}

int32_t DESIGN_GENERAL_FILTER(int32_t nx, int32_t ny, float* c) {
  const size_t cells = static_cast<size_t>(nx) * static_cast<size_t>(ny);
  const size_t room = cells > 0 ? cells : 1;
  auto re = try_alloc_work<float>(room);
  auto im = try_alloc_work<float>(room);
  if (!re || !im) return kDesignNoMemory;
  // The pass correlates the kernel with the grid, so the operator is sampled at the
  // mirrored frequencies to act as in the wavenumber domain.
  const int32_t status = sample(nx, ny, re.get(), im.get(), kGeneralSampleSign);
  listing("frequency response");
  list_matrix(re.get(), nx, ny);
  listing("");
  list_matrix(im.get(), nx, ny);
  listing("");
  auto f = try_alloc_work<float>(room);
  if (!f) return kDesignNoMemory;
  // The inverse sum over frequency indices counted from the centre sample.
  const int32_t hx = (nx - 1) / 2, hy = (ny - 1) / 2;
  for (int32_t l = 0; l < ny; ++l)
    for (int32_t m = 0; m < nx; ++m) {
      float sum = 0.0f;
      for (int32_t k = 0; k < ny; ++k) {
        const int32_t q = (((k - hy) * l) % ny + ny) % ny;
        const float ay = kTwoPi * static_cast<float>(q) / static_cast<float>(ny);
        const float cy = std::cos(ay), sy = std::sin(ay);
        for (int32_t n = 0; n < nx; ++n) {
          const int32_t p = (((n - hx) * m) % nx + nx) % nx;
          const float ax = kTwoPi * static_cast<float>(p) / static_cast<float>(nx);
          const float cx = std::cos(ax), sx = std::sin(ax);
          const size_t s = kernel_index(nx, n, k);
          sum += re[s] * (cx * cy - sx * sy) - im[s] * (sx * cy + cx * sy);
        }
      }
      f[kernel_index(nx, m, l)] = sum / static_cast<float>(cells);
    }
  // Transform index 0 lands on the centre element.
  for (int32_t l = 0; l < ny; ++l) {
    const int32_t row = l <= hy ? l + hy : l - hy - 1;
    for (int32_t m = 0; m < nx; ++m) {
      const int32_t column = m <= hx ? m + hx : m - hx - 1;
      c[kernel_index(nx, column, row)] = f[kernel_index(nx, m, l)];
    }
  }
  listing("");
  listing("Asymmetric Filter coefficients:");
  list_matrix(c, nx, ny);
  listing("");
  return status;
}

}  // namespace qel::transforms

// Symmetric kernels (codes below 200), the choice of design by code and the designs as
// a caller outside a transform run asks for them.
#include <cmath>
#include <numbers>

#include "common/work_memory.h"
#include "gridio/text/number_editing.h"
#include "gridio/text/unit_io.h"
#include "transforms/design/convolution_design.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/filters/filter_record.h"

namespace qel::transforms {

namespace {

constexpr size_t kPerLine = 15;

void log_symmetric(int32_t n1, int32_t n2, const float* c) {
  const int32_t unit = filter_parameters().LOG_HANDLE;
  if (unit <= 0) return;
  modelling::write_line(unit, "");
  modelling::write_line(unit, "Symmetric Filter coefficients : " +
                                  modelling::edit_fixed(quadrant_full_sum(n1, n2, c), 10, 4));
  for (const std::string& line : matrix_lines(c, n1, n2, false, 10, 4))
    modelling::write_line(unit, line);
  modelling::write_line(unit, "");
}

}  // namespace

double quadrant_full_sum(int32_t n1, int32_t n2, const float* c) {
  double sum = 0.0;
  for (int32_t j = 0; j < n2; ++j)
    for (int32_t i = 0; i < n1; ++i)
      sum += (i > 0 ? 2.0 : 1.0) * (j > 0 ? 2.0 : 1.0) * c[kernel_index(n1, i, j)];
  return sum;
}

std::vector<std::string> matrix_lines(const float* values, int32_t columns, int32_t rows,
                                      bool last_row_first, int32_t width, int32_t decimals) {
  std::vector<std::string> lines;
  for (int32_t k = 0; k < rows; ++k) {
    const int32_t j = last_row_first ? rows - 1 - k : k;
    std::string line;
    for (int32_t i = 0; i < columns; ++i) {
      line += modelling::edit_fixed(values[kernel_index(columns, i, j)], width, decimals);
      if ((static_cast<size_t>(i) + 1) % kPerLine == 0 || i + 1 == columns) {
        lines.push_back(line);
        line.clear();
      }
    }
  }
  return lines;
}

int32_t SAMPLE_SYMMETRIC_RESPONSE(int32_t n1, int32_t n2, float* r) {
  for (size_t k = 0; k < static_cast<size_t>(n1) * static_cast<size_t>(n2); ++k) r[k] = 1.0f;
  const int32_t code = filter_parameters().CODE;
  // The symmetric sampler takes the real operators only.
  if (code < FIRST_FILTER_CODE || complex_filter_code(code)) return kDesignCodeOutOfRange;
  const FilterRecord* filter = find_filter(code);
  if (filter == nullptr || filter->symmetric == nullptr) return kDesignNoConvolutionForm;
  const RealResponse op = filter->symmetric;
  const float l1 = static_cast<float>(2 * n1 - 1), l2 = static_cast<float>(2 * n2 - 1);
  for (int32_t j = 0; j < n2; ++j) {
    const float v = static_cast<float>(j) / l2;
    for (int32_t i = 0; i < n1; ++i) {
      const float u = static_cast<float>(i) / l1;
      float& s = r[kernel_index(n1, i, j)];
      s = static_cast<float>(s * op(u, v));
    }
  }
  return 0;
}

void COSINE_SUM_COEFFICIENTS(int32_t n1, int32_t n2, const float* r, float* c) {
  const int32_t l1 = 2 * n1 - 1, l2 = 2 * n2 - 1;
  const double two_pi = filter_parameters().TWO_PI;
  const float w1 = static_cast<float>(two_pi / l1), w2 = static_cast<float>(two_pi / l2);
  std::vector<float> a(static_cast<size_t>(l1)), b(static_cast<size_t>(l2));
  for (int32_t k = 0; k < l1; ++k) a[static_cast<size_t>(k)] = std::cos(static_cast<float>(k) * w1);
  for (int32_t l = 0; l < l2; ++l) b[static_cast<size_t>(l)] = std::cos(static_cast<float>(l) * w2);
  for (int32_t n = 0; n < n2; ++n)
    for (int32_t m = 0; m < n1; ++m) {
      float t = 0.0f, q = 0.0f;
      for (int32_t k = 1; k < n1; ++k)
        t += a[static_cast<size_t>((k * m) % l1)] * r[kernel_index(n1, k, 0)];
      for (int32_t l = 1; l < n2; ++l)
        t += b[static_cast<size_t>((l * n) % l2)] * r[kernel_index(n1, 0, l)];
      for (int32_t l = 1; l < n2; ++l)
        for (int32_t k = 1; k < n1; ++k)
          q += a[static_cast<size_t>((k * m) % l1)] * b[static_cast<size_t>((l * n) % l2)] *
               r[kernel_index(n1, k, l)];
      c[kernel_index(n1, m, n)] = static_cast<float>(
          (static_cast<double>(r[0]) + 2.0 * t + 4.0 * q) / (static_cast<double>(l1) * l2));
    }
}

int32_t DESIGN_SYMMETRIC_FILTER(int32_t n1, int32_t n2, float* c) {
  const size_t cells = static_cast<size_t>(n1) * static_cast<size_t>(n2);
  auto r = try_alloc_work<float>(cells > 0 ? cells : 1);
  if (!r) return kDesignNoMemory;
  int32_t status = 0;
  const FilterRecord* filter = find_filter(filter_parameters().CODE);
  if (filter != nullptr && filter->kernel != nullptr) {
    filter->kernel(n1, n2, c);
  } else {
    // A refused code leaves the samples at 1: the unit impulse.
    status = SAMPLE_SYMMETRIC_RESPONSE(n1, n2, r.get());
    COSINE_SUM_COEFFICIENTS(n1, n2, r.get(), c);
  }
  log_symmetric(n1, n2, c);
  return status;
}

int32_t DESIGN_CONVOLUTION_FILTER(int32_t nx, int32_t ny, float* c) {
  if (complex_filter_code(filter_parameters().CODE)) return DESIGN_GENERAL_FILTER(nx, ny, c);
  return DESIGN_SYMMETRIC_FILTER((nx - 1) / 2 + 1, (ny - 1) / 2 + 1, c);
}

int32_t calc_filter_coefficients(const FilterCoefficientRequest& q, float* c) {
  FilterParameters& p = filter_parameters();
  p.PI = std::numbers::pi;
  p.TWO_PI = 2.0 * p.PI;
  p.DEG_TO_RAD = p.PI / 180.0;
  p.CODE = q.code;
  p.IPARAM[0] = q.iparam1;
  p.IPARAM[1] = q.iparam2;
  p.LF_CUTOFF = q.lf;
  p.HF_CUTOFF = q.hf;
  p.RPARAM[0] = q.rparam1;
  p.RPARAM[1] = q.rparam2;
  p.RPARAM[2] = q.rparam3;
  p.CELL_DX = q.dx;
  p.CELL_DY = q.dy;
  p.CELL_RATIO = q.dx / q.dy;
  const double angle = static_cast<double>(q.direction) * p.DEG_TO_RAD;
  p.DIR_SIN = std::sin(angle);
  p.DIR_COS = std::cos(angle);
  p.LOG_HANDLE = 0;
  return DESIGN_CONVOLUTION_FILTER(q.nx, q.ny, c);
}

}  // namespace qel::transforms

// Space-domain kernels designed from the wavenumber operators. Codes below 200 (real,
// even operators) get a symmetric kernel of which one quadrant is stored; codes of 200
// and above get the full kernel of a complex operator. Both read the filter code and its
// parameters from the filter parameter block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qel::transforms {

// Statuses of the designs besides 0.
inline constexpr int32_t kDesignCodeOutOfRange = -3001;  // symmetric sampler, code < 100 or > 199
inline constexpr int32_t kDesignNoConvolutionForm = -3002;
inline constexpr int32_t kDesignCodeNotSampled = 1;  // general sampler: all-pass samples
inline constexpr int32_t kDesignNoMemory = 2;        // a work array could not be had

// Symmetric design: n1 x n2 quadrant weights, x index fastest; weight (i, j) serves the
// offsets (+-i, +-j). Returns the status.
int32_t DESIGN_SYMMETRIC_FILTER(int32_t n1, int32_t n2, float* c);
// The operator of `CODE` at the non-negative frequencies i / (2 n1 - 1), j / (2 n2 - 1).
int32_t SAMPLE_SYMMETRIC_RESPONSE(int32_t n1, int32_t n2, float* r);
// The inverse transform of the samples mirrored about both axes, as a cosine sum.
void COSINE_SUM_COEFFICIENTS(int32_t n1, int32_t n2, const float* r, float* c);

// Index of weight (i, j) in a kernel or sample grid n1 weights wide, x index fastest.
inline size_t kernel_index(int32_t n1, int32_t i, int32_t j) {
  return static_cast<size_t>(i) + static_cast<size_t>(n1) * static_cast<size_t>(j);
}

// The full sum of a quadrant kernel: every weight counted once per cell it serves.
double quadrant_full_sum(int32_t n1, int32_t n2, const float* c);

// General design: nx x ny weights, x index fastest, (i, j) the weight of offset
// (i - hx, j - hy). Returns the status.
int32_t DESIGN_GENERAL_FILTER(int32_t nx, int32_t ny, float* c);
// The operator of `CODE` at the centred frequencies ((i - hx) / nx, (j - hy) / ny).
int32_t SAMPLE_GENERAL_RESPONSE(int32_t nx, int32_t ny, float* re, float* im);

// Chooses the design by code: general nx x ny for 200 and above, else the quadrant of
// ((nx - 1) / 2 + 1) x ((ny - 1) / 2 + 1).
int32_t DESIGN_CONVOLUTION_FILTER(int32_t nx, int32_t ny, float* c);

// The caller's parameters stored in the block (no log open), then the design.
struct FilterCoefficientRequest {
  int32_t code = 0;
  int32_t iparam1 = 0, iparam2 = 0;
  float lf = 0.0f, hf = 0.0f;
  float rparam1 = 0.0f, rparam2 = 0.0f, rparam3 = 0.0f;
  double dx = 1.0, dy = 1.0;
  float direction = 0.0f;  // degrees
  int32_t nx = 1, ny = 1;
};
int32_t calc_filter_coefficients(const FilterCoefficientRequest& q, float* c);

// Lines of a matrix listing: each of `rows` rows of `columns` values (x fastest), from
// the first row or from the last, fifteen values to a line in fixed-point fields of
// `width` with `decimals` decimals.
std::vector<std::string> matrix_lines(const float* values, int32_t columns, int32_t rows,
                                      bool last_row_first, int32_t width, int32_t decimals);

}  // namespace qel::transforms

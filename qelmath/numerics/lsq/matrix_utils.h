// Small single-precision matrix and vector helpers of the least-squares routines.
// Matrices are column-major with a leading dimension equal to their row count. The
// products sum their terms in two partial sums, one for negative terms and one for the
// rest, and add the two at the end.
#pragma once

#include <cstdint>
#include <span>

namespace qel::lsq {

// Smallest and largest value with their 0-based positions; among equal values the first
// wins and NaN never replaces either. A scan with init false continues the values and
// positions passed in (positions still count within this call's values).
struct MinMax {
  float vmin = 0.0f, vmax = 0.0f;
  int32_t imin = 0, imax = 0;
};
void vector_min_max(std::span<const float> values, MinMax& mm, bool init);
// A new scan of a non-empty vector.
MinMax vector_min_max(std::span<const float> values);

// c (nra x ncb) = a (nra x nca) * b (nrb x ncb); c untouched unless nca > 0, nca == nrb
// and ncb > 0.
void matrix_product(const float* a, int32_t nra, int32_t nca, const float* b, int32_t nrb,
                    int32_t ncb, float* c);
// y (n) = a^T (a is m x n) * x (mx values); y untouched unless m > 0, m == mx and n > 0.
void matrix_transpose_times_vector(const float* a, int32_t m, int32_t n, const float* x, int32_t mx,
                                   float* y);
// c (nca x ncb) = a^T * b; c untouched unless nra > 0, nra == nrb and ncb > 0.
void matrix_transpose_product(const float* a, int32_t nra, int32_t nca, const float* b, int32_t nrb,
                              int32_t ncb, float* c);
// c (nc x nc) = a^T a for a of nr x nc; nr <= 0 gives zeros, nc <= 0 writes nothing.
void gram_matrix(const float* a, int32_t nr, int32_t nc, float* c);

// Scales each column to a largest magnitude of 1 and returns the factors applied in
// factor; columns whose largest magnitude is below 1e-10 keep factor 1.
void normalise_columns(float* a, int32_t nrow, int32_t ncol, float* factor);

// The angle in degrees whose cosine is dot / normprod, 0..180; kNoAngle when
// |dot| > |normprod|.
constexpr float kNoAngle = 1.0e37f;
float vector_angle_degrees(float dot, float normprod);

// Decimal digits to which the n x n matrix a agrees with the unit matrix (15 at most).
int32_t identity_digits(const float* a, int32_t n);

// sum x(i * incx) * y(i * incy) over n terms; 0 when n <= 0.
float strided_dot(const float* x, int32_t incx, const float* y, int32_t incy, int32_t n);

// |cos| of the angle between x and y (n values each); 0 when either is (nearly) zero.
float abs_cosine(int32_t n, const float* x, const float* y);

}  // namespace qel::lsq

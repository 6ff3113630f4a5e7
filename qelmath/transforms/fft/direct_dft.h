// Two-dimensional discrete Fourier sums by direct summation, for the small grids of the
// convolution kernels: complex grids are nx x ny interleaved (re, im) pairs, x fastest.
#pragma once

#include <cstdint>

namespace qel::transforms {

// F(m, l) = 1/(nx ny) sum G(n, k) exp(+2 pi i (n m / nx + k l / ny)).
void INVERSE_DFT_2D(int32_t nx, int32_t ny, const float* g, float* f);
// F(m, l) = sum G(n, k) exp(-2 pi i (n m / nx + k l / ny)).
void FORWARD_DFT_2D(int32_t nx, int32_t ny, const float* g, float* f);
// The real part of INVERSE_DFT_2D for a grid given as separate real and imaginary parts.
void INVERSE_DFT_REAL_PART(int32_t nx, int32_t ny, const float* re, const float* im, float* out);
// out(m, l) = 1/(nx ny) sum Re cos t + Im sin t with t = 2 pi (Px / nx + Py / ny),
// Px = ((n + hx + 1)(m + hx + 1)) mod nx and Py likewise: indices from the centre.
void CENTRED_INVERSE_DFT_REAL(int32_t nx, int32_t ny, float* out, const float* re, const float* im);
// Re = sum f cos t', Im = -sum f sin t', with the centred products of the previous
// routine and angles 2 pi (P - h) / N per axis.
void CENTRED_FORWARD_DFT_REAL(int32_t nx, int32_t ny, const float* f, float* re, float* im);

}  // namespace qel::transforms

/* Exported routines: potential-field transforms. */
#ifndef QELMATH_QEL_TRANSFORMS_H
#define QELMATH_QEL_TRANSFORMS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* In-place multi-dimensional complex FFT. DATA holds N = NN(1)*...*NN(NDIM) complex
 * values as interleaved 32-bit (real, imaginary) pairs, dimension 1 varying fastest.
 * ISIGN +1 computes sum h(k) exp(+2 pi i k.f / NN) (space to wavenumber), -1 the
 * inverse; neither direction scales, so a round trip multiplies by N. Each NN(j) is a
 * power of two (1 allowed). NDIM <= 0 leaves DATA unchanged. No status. */
void FOURN(float* data, const int32_t* ndim, const int32_t* nn, const int32_t* isign);

#ifdef __cplusplus
}
#endif

#endif

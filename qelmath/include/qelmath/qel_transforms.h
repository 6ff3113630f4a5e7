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

/* Applies the potential-field filter FILTER to the grid INPUT (any readable format;
 * IHDR and DHDR as the header reader filled them, updated when the input is converted)
 * and writes the result to OUTPUT: a Geosoft grid, or a raw raster with an ER Mapper
 * header when OUTPUT contains ".ers" or ".ERS". The input is padded by 3*PADDING+1
 * cells on each side; OPTIONS' units digit is the extension mode (0, 1: the trend
 * plane is removed, 1 also restores it; 2 and above keep the data), its tens digit the
 * detrend option (1: fit every valid cell). MODE 1 filters by an in-memory FFT. With
 * KEEP > 0 and a WORKBASE the padded grid and its transform are kept for later runs on
 * the same input. The run is recorded in "<output base>_trs.log". RANGE_MIN and
 * RANGE_MAX receive the range written. STATUS 0, the fill count for FILTER 112, or
 * -1001 to -1029 (see the transform log for the reason). */
void TRSD(const char* input, int32_t input_len, int32_t* ihdr, double* dhdr, const char* output,
          int32_t output_len, const int32_t* keep, const char* workbase, int32_t workbase_len,
          const int32_t* filter, const int32_t* padding, const int32_t* window,
          const int32_t* options, const int32_t* mode, const float* hf, const float* lf,
          const float* azimuth, const int32_t* iparams, const float* rparams, float* range_min,
          float* range_max, int32_t* status);

/* TRSD with the geometry in single precision: SHDR is widened for the run and all 22
 * slots narrowed back. */
void TRS(const char* input, int32_t input_len, int32_t* ihdr, float* shdr, const char* output,
         int32_t output_len, const int32_t* keep, const char* workbase, int32_t workbase_len,
         const int32_t* filter, const int32_t* padding, const int32_t* window,
         const int32_t* options, const int32_t* mode, const float* hf, const float* lf,
         const float* azimuth, const int32_t* iparams, const float* rparams, float* range_min,
         float* range_max, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

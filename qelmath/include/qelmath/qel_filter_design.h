/* Exported routines: convolution kernels of the potential-field filters. */
#ifndef QELMATH_QEL_FILTER_DESIGN_H
#define QELMATH_QEL_FILTER_DESIGN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Designs the space-domain kernel of filter CODE for a kernel NX by NY cells wide. The
 * parameters are stored as given (lengths in cells; DIRECTION in degrees) and no log is
 * written. Codes below 200 fill ((NX-1)/2+1) x ((NY-1)/2+1) quadrant weights, x fastest,
 * weight (i, j) serving the four cells at offsets (+-i, +-j); codes of 200 and above fill
 * NX x NY weights, x fastest, weight (i, j) for offset (i - (NX-1)/2, j - (NY-1)/2), and
 * list the frequency samples and weights on the standard error stream. STATUS: 0; 1 the
 * code has no complex operator (all-pass kernel); 2 no memory; -3001 a code below 100;
 * -3002 a code of 100 to 199 without a kernel (unit impulse). */
void CALC_FILTER_COEFFICIENTS(const int32_t* code, const int32_t* iparam1, const int32_t* iparam2,
                              const float* lf, const float* hf, const float* rparam1,
                              const float* rparam2, const float* rparam3, const double* dx,
                              const double* dy, const float* direction, const int32_t* nx,
                              const int32_t* ny, float* coefficients, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

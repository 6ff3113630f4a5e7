/* Exported routines: grid operations: cell and bicubic interpolation, point values, subset, resampling, masks. */
#ifndef QELMATH_QEL_GRIDOPS_H
#define QELMATH_QEL_GRIDOPS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif

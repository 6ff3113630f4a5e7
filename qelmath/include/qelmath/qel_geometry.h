/* Exported routines: map projections, datums, line geometry, polygon tests, cubic spline. */
#ifndef QELMATH_QEL_GEOMETRY_H
#define QELMATH_QEL_GEOMETRY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif

/* Exported routines: Delaunay triangulation, interpolation and triangle lists. */
#ifndef QELMATH_QEL_TRIANGULATION_H
#define QELMATH_QEL_TRIANGULATION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif

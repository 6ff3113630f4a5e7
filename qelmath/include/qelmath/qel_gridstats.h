/* Exported routines: grid values at points, statistics, loading and histograms. */
#ifndef QELMATH_QEL_GRIDSTATS_H
#define QELMATH_QEL_GRIDSTATS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif

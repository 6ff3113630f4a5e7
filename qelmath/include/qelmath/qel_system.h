/* Exported routines: calling convention, file units, streams, byte order, 64-bit and text helpers, IBM floating point. */
#ifndef QELMATH_QEL_SYSTEM_H
#define QELMATH_QEL_SYSTEM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif

/* Exported routines: grid header reader and format detection. */
#ifndef QELMATH_QEL_GRIDHEADER_H
#define QELMATH_QEL_GRIDHEADER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif

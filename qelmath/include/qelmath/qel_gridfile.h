/* Exported routines: grid header records, the Geosoft grid file, row access, writers, flip/trim/limits, arithmetic. */
#ifndef QELMATH_QEL_GRIDFILE_H
#define QELMATH_QEL_GRIDFILE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif

/* Exported routines: colour schemes, colour models, image writers, grid rendering, shading derivatives. */
#ifndef QELMATH_QEL_COLOUR_H
#define QELMATH_QEL_COLOUR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif

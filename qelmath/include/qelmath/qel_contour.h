/* Exported routines: contour lines of a working grid. */
#ifndef QELMATH_QEL_CONTOUR_H
#define QELMATH_QEL_CONTOUR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Contours the working grid GRIDNAME (4-byte reals from byte 513; IHDR 6, 8, 9 and DHDR
 * 1-7 describe it) at the NLEVELS ascending LEVELS into the binary contour file OUTNAME.
 * Returns 0; -1 for a blank or NUL-led GRIDNAME or an OUTNAME that is GRIDNAME (nothing
 * touched); -2 when the grid cannot be opened or is shorter than its header says; -3
 * when the contour file cannot be written. No contour file is left on failure. */
int32_t CONTGRID(const char* gridname, int32_t gridname_len, const int32_t* ihdr,
                 const double* dhdr, const char* outname, int32_t outname_len,
                 const int32_t* nlevels, const float* levels);

/* CONTGRID with the 22 header reals in single precision. */
int32_t CONTGRIDS(const char* gridname, int32_t gridname_len, const int32_t* ihdr,
                  const float* shdr, const char* outname, int32_t outname_len,
                  const int32_t* nlevels, const float* levels);

#ifdef __cplusplus
}
#endif

#endif

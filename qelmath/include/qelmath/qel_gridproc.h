/* Exported routines: grid processing (grid extension and hole filling). */
#ifndef QELMATH_QEL_GRIDPROC_H
#define QELMATH_QEL_GRIDPROC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Copies the single-precision Geosoft grid open on IUNIT (NE x NV cells from byte 513)
 * into a new grid OUTNAME of NEX x NVX cells, input cell (i, j) at (i + OFFX, j + OFFY),
 * and fills its dummy cells: interior holes only when MODE is 0, else also the exterior,
 * tapering toward ZFILL (the valid mean when ZFILL is below -1.0E30). XYLIM holds x west,
 * x east, y south, y north of the input; DUMMY is not used. NFILL is added to. ISTAT 0;
 * -1 no valid input cell (ZMIN = ZMAX = 0); -2 the input does not fit at the offsets;
 * -3 a read or write failed; -4 the output is the input file; 1 no memory. No file is
 * left when ISTAT is not 0. */
void GRDEXT(const int32_t* iunit, const int32_t* kx, const int32_t* ne, const int32_t* nv,
            const double* xylim, const double* de, const double* dv, const float* dummy,
            const int32_t* npass, const int32_t* nex, const int32_t* nvx, const int32_t* offx,
            const int32_t* offy, const char* outname, int32_t outname_len, float* zmin, float* zmax,
            float* zfill, const int32_t* mode, int32_t* nfill, int32_t* istat);

/* First version of the grid extension. Places the grid open on IUNIT in a new grid
 * OUTNAME of NEX x NVX cells as GRDEXT does, then fills dummy cells by repeated passes of
 * the plain mean of their valid 3 x 3 neighbours (at most NPASS passes, 0: the larger of
 * NEX and NVX). MODE 0 keeps only the fills of holes enclosed by data; MODE above 0
 * keeps every fill; MODE below 0 first sets cells more than NPASS cells outside the data
 * to the mean, then blends a border NPASS cells wide toward the mean with a cosine ramp.
 * ZMIN, ZMAX and ZMEAN receive the least, greatest and mean valid input value. NFILL is
 * set to the fills kept, and left alone when the input has no dummy cell and no offset.
 * ISTAT 0; -1 no valid input cell (ZMIN = ZMAX = ZMEAN = 0); -2 the input does not fit
 * at the offsets; -3 a read or write failed; -4 the output is the input file; -5 MODE
 * below 0 with NPASS above NEX; 1 no memory. No file is left when ISTAT is not 0. */
void GRDEXT_V1(const int32_t* iunit, const int32_t* kx, const int32_t* ne, const int32_t* nv,
               const double* xylim, const double* de, const double* dv, const float* dummy,
               const int32_t* npass, const int32_t* nex, const int32_t* nvx, const int32_t* offx,
               const int32_t* offy, const char* outname, int32_t outname_len, float* zmin,
               float* zmax, float* zmean, const int32_t* mode, int32_t* nfill, int32_t* istat);

#ifdef __cplusplus
}
#endif

#endif

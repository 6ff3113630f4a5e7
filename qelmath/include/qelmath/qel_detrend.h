/* Exported routines: plane detrending of grids. */
#ifndef QELMATH_QEL_DETREND_H
#define QELMATH_QEL_DETREND_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fits z = A0 + AX*x + AY*y by least squares to the valid cells (above -1.0E30) of GRID, an
 * uncompressed Geosoft grid of 4-byte reals: OPTION 1 every valid cell, 0 the first and last
 * valid cell of each row and each column (a cell ending both enters twice), any other value
 * no cell (the plane is then the mean). x = (k-1)*dx from the first column, y = (r-1)*dy
 * for storage sense 1 and (rows-r+1)*dy otherwise, r counted from the south. MEAN is the
 * mean of the valid cells. Unless OUTPUT is blank it writes OUTPUT (GRID minus the plane
 * over each row's valid span) and the plane in every cell to OUTPUT cut at the first "."
 * of its file name + "_trend.grd" (a "_QZtmp" before that "." dropped). STATUS 0; -1 no
 * valid cell (MEAN 0); -999 header unreadable or input not readable; -998 OUTPUT and -997
 * the trend grid not written; -996 GRID is not an uncompressed Geosoft grid of 4-byte
 * reals stored by rows. Outputs are set only on 0 (MEAN also on -1); no file is left on
 * failure. GRID_DETREND is GRID_DETREND_PLANE with OPTION 0. */
void GRID_DETREND_PLANE(const int32_t* option, const char* grid, int32_t grid_len,
                        const char* output, int32_t output_len, float* mean, float* a0, float* ax,
                        float* ay, int32_t* status);
void GRID_DETREND(const char* grid, int32_t grid_len, const char* output, int32_t output_len,
                  float* mean, float* a0, float* ax, float* ay, int32_t* status);

/* The older form: the fit uses each row's first and last valid cell and every cell between
 * them that is the first or last valid cell of its column, rows taken in stored order.
 * OUTPUT gets GRID's header and GRID minus the plane; OUTPUT cut at the first "." of its
 * file name + "_detrend.grd" gets the plane at the cells of each row's valid span that are
 * not -1.0E32 and GRID's values elsewhere. A grid stored from the north (KX -2) gives
 * outputs stored from the south (KX 1). STATUS as GRID_DETREND_PLANE (-997 for the second
 * output). */
void GRID_DETREND_OLD(const char* grid, int32_t grid_len, const char* output, int32_t output_len,
                      float* mean, float* a0, float* ax, float* ay, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

/* Exported routines: Euler deconvolution of grids held in memory. */
#ifndef QELMATH_QEL_EULER_H
#define QELMATH_QEL_EULER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Locates sources by Euler deconvolution and writes the solutions file NAME (replaced
 * when it exists; a title line, a column header, then one 82-character record
 * "X, Y, Z, FIT, Xcen, Ycen, Dist" per accepted window, Xcen and Ycen 0.0). GRIDS holds
 * five grids of NX x NY cells one after another, each row by row from the first row:
 * Tx, Ty, Tz (z down), the field T and the observation elevation. Windows of W cells
 * (half width (W - 1) / 2) are centred every STEP cells from cell W + 1; a cell enters
 * when all five values exceed -1.0E30, and at least 4 cells are needed. N is the
 * structural index, TOP and BOTTOM bound the accepted levels when BOTTOM < TOP, BACKGROUND
 * is subtracted from T, MISFIT is the accepted misfit in percent and HEIGHT the sensor
 * height. X1, Y1 locate the first column and row; the arguments after them (XEND, YEND)
 * are not read. SOLUTIONS receives the number of records. STATUS: 0; -1003 STEP < 1 or
 * W < 1; -1004 MISFIT outside 1..200; -1005 N outside 0..5; -1008 the file could not be
 * written. On a non-zero status no file is left and SOLUTIONS is unchanged. */
void EULER_DECOND(const char* name, int32_t name_len, int32_t* solutions, const int32_t* w,
                  const int32_t* step, const double* x1, const double* xend, const double* y1,
                  const double* yend, const double* dx, const double* dy, const int32_t* nx,
                  const int32_t* ny, const float* grids, const float* n, const float* top,
                  const float* bottom, const float* background, const float* misfit,
                  const float* height, int32_t* status);

/* EULER_DECOND with the geometry in single precision. */
void EULER_DECON(const char* name, int32_t name_len, int32_t* solutions, const int32_t* w,
                 const int32_t* step, const float* x1, const float* xend, const float* y1,
                 const float* yend, const float* dx, const float* dy, const int32_t* nx,
                 const int32_t* ny, const float* grids, const float* n, const float* top,
                 const float* bottom, const float* background, const float* misfit,
                 const float* height, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

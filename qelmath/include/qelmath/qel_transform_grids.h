/* Exported routines: the padded work grid of the wavenumber-domain transforms and the
 * writers of their output grids. */
#ifndef QELMATH_QEL_TRANSFORM_GRIDS_H
#define QELMATH_QEL_TRANSFORM_GRIDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Builds the padded grid file PADFILE (NXP x NYP single-precision cells, rows in the
 * input's storage sense) from the single-precision Geosoft grid INFILE placed PX columns
 * and PY rows in from the south-west. EXTMODE 0 or 1 first subtracts the plane
 * C0 + CX*x + CY*y (x from the western column, y as the grid detrending takes it) from
 * the data. Every dummy cell is then filled from coarser levels of the grid, and ZMIN,
 * ZMAX receive the filled range. TMODE 1 tapers the border with raised-cosine ramps of
 * max(P - E + 4, E) cells, at most P (E = PADDING, P the offset), toward 0 in
 * EXTMODE 0 and 1 and toward AVERAGE otherwise. The header carries CX, CY, C0 and
 * AVERAGE in ZMIN, ZMAX, ZMED and ZMEAN and EXTMODE in PRCS. The whole grid is held in
 * memory when it can be, else worked on in the file one row at a time. The input is
 * only read. DETREND is not read. STATUS 0; -999 the input is not a readable
 * single-precision grid (no file touched); -1 fewer than 4 padded columns or rows; -2
 * the input does not fit at the offsets; -3 a file could not be opened, read or written;
 * -4 PADFILE is INFILE; -5 no memory. On a failure after the first header PADFILE keeps
 * that header and the unfilled rows. */
void MAKE_PADDED_GRID(const char* infile, int32_t infile_len, const int32_t* tmode,
                      const int32_t* padding, const int32_t* px, const int32_t* py,
                      const int32_t* nxp, const int32_t* nyp, const char* padfile,
                      int32_t padfile_len, float* zmin, float* zmax, const float* average,
                      const int32_t* extmode, const int32_t* detrend, const float* c0,
                      const float* cx, const float* cy, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

/* Exported routine: two grids joined along a stitch line. */
#ifndef QELMATH_QEL_GRIDSTITCH_H
#define QELMATH_QEL_GRIDSTITCH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Joins GRID1 (right of the line walked from its first point) and GRID2 (left of it),
 * each with IHDR and DHDR as the header reader filled them and 4-byte real cells, into
 * OUTFILE on the mesh X0, DX, NX by Y0, DY, NY (X1 and Y1 bound the stitch window on the
 * east and north). MODE 0 levels grid 1 to grid 2, MODE 1 grid 2 to grid 1, by the mean
 * mismatch along the line and, with SMOOTH > 0, by a smooth correction surface kept as
 * "<base>_stitch_grid_smooth.grd"; the two are blended across a band of width FEATHER on
 * grid 2's side, and the window reaches FEATHER + MARGIN from the line. The line is the N
 * points X, Y with room for N + 1: a line whose last point lies within DX of its first is
 * closed by appending its second point, and N grows by one. The mismatch along the line
 * is written to "<base>_mismatch.dat" (base without its last extension). STATUS 0, or -1
 * with no output written (band too narrow for the mesh, window off the mesh, line too
 * short, fewer than 10 overlapping cells or compared points, an input, gap fill or
 * continuation that fails, or an output that cannot be written). */
void GRIDSTITCH(const char* base, int32_t base_len, const char* grid1, int32_t grid1_len,
                const int32_t* ihdr1, const double* dhdr1, const char* grid2, int32_t grid2_len,
                const int32_t* ihdr2, const double* dhdr2, const float* smooth, const int32_t* mode,
                const float* feather, const float* margin, int32_t* n, double* x, double* y,
                const char* outfile, int32_t outfile_len, const double* x0, const double* x1,
                const double* dx, const int32_t* nx, const double* y0, const double* y1,
                const double* dy, const int32_t* ny, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

/* Exported routines: gridding of scattered points by a smoothing spline surface. The
   points come from a file of raw records (x, y, then NVAL single values), as for the
   minimum-curvature gridding; the result is a Geosoft binary grid. */
#ifndef QELMATH_QEL_SPLINE_GRIDDING_H
#define QELMATH_QEL_SPLINE_GRIDDING_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fits a quadratic B-spline surface (misfit plus SMOOTH-weighted bending) on the grid,
   or on a frame turned by ANGLE degrees and resampled onto the grid. Nodes farther than
   BLANKDIST from the data are blank (BLANKDIST under one cell: none). The grid is written
   at DXO x DYO (whole fractions of DX, DY; 0 or more than DX means DX) with NXO x NYO
   nodes. RESERVED, MAXSWEEP, RELAX, SMOOTH, DXO and DYO get their defaults written back.
   STATUS 0; -5..-8 NX, NY, DX, DY not positive; -9 NVAL outside 1..256 or VALCOL outside
   1..NVAL; -1000 a turned frame without data extent; -1001..-1005 work storage; -1010
   fewer than 3 usable points; -1011 data file unreadable; else the grid writer's code. */
void SPLN2G8(const char* gridfile, int32_t gridfile_len, const double* x0, const double* y0,
             const double* dx, const double* dy, const int32_t* nx, const int32_t* ny,
             const float* blankdist, const char* datafile, int32_t datafile_len,
             const int32_t* valcol, const float* dummy, const int32_t* nval,
             const int32_t* xydouble, const int32_t* transform, const int32_t* roworder,
             float* zmin, float* zmax, const float* angle, double* dxo, double* dyo, int32_t* nxo,
             int32_t* nyo, float* reserved, int32_t* maxsweep, float* relax, float* smooth,
             int32_t* status);
/* Single-precision geometry and coordinates; the DXO, DYO defaults are not copied back. */
void SPLN2G(const char* gridfile, int32_t gridfile_len, const float* x0, const float* y0,
            const float* dx, const float* dy, const int32_t* nx, const int32_t* ny,
            const float* blankdist, const char* datafile, int32_t datafile_len,
            const int32_t* valcol, const float* dummy, const int32_t* nval,
            const int32_t* transform, const int32_t* roworder, float* zmin, float* zmax,
            const float* angle, const float* dxo, const float* dyo, int32_t* nxo, int32_t* nyo,
            float* reserved, int32_t* maxsweep, float* relax, float* smooth, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

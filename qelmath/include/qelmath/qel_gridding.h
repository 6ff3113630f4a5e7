/* Exported routines: gridding of scattered points by minimum curvature and by
   triangulation. Both read a file of raw records (x, y, then NVAL single values) and
   write a Geosoft binary grid; STATUS 0 on success, negative on failure. */
#ifndef QELMATH_QEL_GRIDDING_H
#define QELMATH_QEL_GRIDDING_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Minimum-curvature gridding. X0..RADIUS may be replaced by the values of a
   "minc_pars.dat" file in the current folder. STATUS on entry: the most relaxation
   sweeps (used when 32 or more). */
void MINC8(const char* gridfile, int32_t gridfile_len, double* x0, double* y0, double* dx,
           double* dy, int32_t* nx, int32_t* ny, float* radius, const char* datafile,
           int32_t datafile_len, const int32_t* valcol, const float* dummy, const int32_t* nval,
           const int32_t* xydouble, const int32_t* transform, const int32_t* roworder, float* zmin,
           float* zmax, const float* angle, int32_t* status);
void MINC(const char* gridfile, int32_t gridfile_len, const float* x0, const float* y0,
          const float* dx, const float* dy, int32_t* nx, int32_t* ny, float* radius,
          const char* datafile, int32_t datafile_len, const int32_t* valcol, const float* dummy,
          const int32_t* nval, const int32_t* transform, const int32_t* roworder, float* zmin,
          float* zmax, const float* angle, int32_t* status);

/* Linear interpolation on the Delaunay triangulation of the points within the grid. */
void TRIANGULATE8(const char* gridfile, int32_t gridfile_len, const double* x0, const double* y0,
                  const double* dx, const double* dy, const int32_t* nx, const int32_t* ny,
                  const float* blankdist, const char* datafile, int32_t datafile_len,
                  const int32_t* valcol, const float* dummy, const int32_t* nval,
                  const int32_t* xydouble, const int32_t* transform, const int32_t* roworder,
                  float* zmin, float* zmax, int32_t* status);
void TRIANGULATE(const char* gridfile, int32_t gridfile_len, const float* x0, const float* y0,
                 const float* dx, const float* dy, const int32_t* nx, const int32_t* ny,
                 const float* blankdist, const char* datafile, int32_t datafile_len,
                 const int32_t* valcol, const float* dummy, const int32_t* nval,
                 const int32_t* transform, const int32_t* roworder, float* zmin, float* zmax,
                 int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

/* Exported routines: grid clone, draping, and rotation and resampling onto map axes. */
#ifndef QELMATH_QEL_GRIDRESAMPLE_H
#define QELMATH_QEL_GRIDRESAMPLE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A new Geosoft grid (OUTFILE, "outfile.grd" when shorter than 2 characters) with the
 * geometry of INFILE (any readable format): OPTION 0 copies INFILE's stored cells (an
 * uncompressed Geosoft grid stored by rows), 1 fills with zeros, any other value with
 * dummies. STATUS 0, the header reader's negative status, or -1 (output not written,
 * output naming the input, a copy of another kind of grid); nothing is written then. */
void GEOCLONE(const char* infile, int32_t infile_len, const char* outfile, int32_t outfile_len,
              const int32_t* option, int32_t* status);

/* INFILE resampled onto the mesh (KX, DE, DV, X0, Y0, NE, NV) with each column shifted by
 * the cubic spline through the N profile points (PX, PY): the value at (x, y) is INFILE's
 * at (x + XSHIFT, y - f(x) + YSHIFT). STATUS: set to -1 on failure (blank names, input not
 * a Geosoft grid of 2- or 4-byte cells, fewer than 2 profile points or PX not increasing,
 * output not written), 0 on success. The S form takes single reals and writes nothing
 * back. */
void GEODRAPE(const char* infile, int32_t infile_len, const char* outfile, int32_t outfile_len,
              const int32_t* kx, const double* de, const double* dv, const double* x0,
              const double* y0, const int32_t* ne, const int32_t* nv, const int32_t* n,
              const double* px, const double* py, const double* xshift, const double* yshift,
              int32_t* status);
void GEODRAPES(const char* infile, int32_t infile_len, const char* outfile, int32_t outfile_len,
               const int32_t* kx, const float* de, const float* dv, const float* x0,
               const float* y0, const int32_t* ne, const int32_t* nv, const int32_t* n,
               const float* px, const float* py, const float* xshift, const float* yshift,
               int32_t* status);

/* INFILE rotated and resampled onto the lattice (DE, DV, X0, Y0, NX, NY, KX): the map point
 * (x, y) is taken at u = (cos t (x-XC) + sin t (y-YC)) / SU + U0,
 * v = (cos t (y-YC) - sin t (x-XC)) / SV + V0 of the input frame, t = THETA degrees.
 * GEOROTD interpolates a grid of 4-byte cells in its own coordinates by cubic convolution
 * and transforms it back by TRANSFORM (2 natural, 3 sign-keeping logarithm); other
 * element sizes, and every call of GEOROT and GEOROTS, go through the bilinear rotation,
 * whose input nodes lie DU, DVI apart from (U1, V1) (GEOROT: NC x NR nodes). ZMIN, ZMAX
 * are written into the header. STATUS 0, the header reader's negative status (GEOROTD),
 * -1001 input missing, -1005 input not a Geosoft grid the bilinear rotation reads, -1006
 * input unreadable or short, -1 output not written; nothing is written on failure. */
void GEOROTD(const char* infile, int32_t infile_len, const char* outfile, int32_t outfile_len,
             const double* du, const double* dvi, const double* u1, const double* v1,
             const int32_t* unused_nc, const int32_t* unused_nr, const double* de, const double* dv,
             const double* x0, const double* y0, const int32_t* nx, const int32_t* ny,
             const float* theta, const double* xc, const double* yc, const double* u0,
             const double* v0, const double* su, const double* sv, const int32_t* kx,
             const int32_t* transform, const float* unused, const float* zmin, const float* zmax,
             int32_t* status);
void GEOROT(const char* infile, int32_t infile_len, const char* outfile, int32_t outfile_len,
            const double* du, const double* dvi, const double* u1, const double* v1,
            const int32_t* nc, const int32_t* nr, const double* de, const double* dv,
            const double* x0, const double* y0, const int32_t* nx, const int32_t* ny,
            const float* theta, const double* xc, const double* yc, const double* u0,
            const double* v0, const double* su, const double* sv, const int32_t* kx,
            const float* unused, const float* zmin, const float* zmax, int32_t* status);
void GEOROTS(const char* infile, int32_t infile_len, const char* outfile, int32_t outfile_len,
             const float* du, const float* dvi, const float* u1, const float* v1, const int32_t* nc,
             const int32_t* nr, const float* de, const float* dv, const float* x0, const float* y0,
             const int32_t* nx, const int32_t* ny, const float* theta, const float* xc,
             const float* yc, const float* u0, const float* v0, const float* su, const float* sv,
             const int32_t* kx, const float* unused, const float* zmin, const float* zmax,
             int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

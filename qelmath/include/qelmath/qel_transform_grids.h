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

/* Writes the NX x NY window at PX, PY of the transformed work grid open on WORKUNIT
 * (NXP x NYP) to OUTFILE. Cells that are holes of the input grid open on INUNIT keep the
 * input's value when HOLES is negative. EXTMODE 1 adds the plane back (not for filter
 * code 112) with the y of the trend removal: (r-1)*DY for storage sense 1,
 * (NY-r+1)*DY otherwise, r counted from the south. MODE 0 makes a new grid with its
 * header (ZMIN and ZMAX carry the range, the other statistics DUMMY); 1 writes the rows
 * into an existing grid file, made when missing; 2 writes the rows alone, the northern
 * row first. XYLIM(1) and XYLIM(3) are the x and y of the south-west cell. ZMIN and
 * ZMAX receive the range of the valid values written, 1.0E30 and -1.0E30 when there is
 * none. No status: nothing is written when a unit is not open, the sizes do not fit or
 * OUTFILE is one of the open grids, and a file made by the call is removed again when a
 * read or write fails. */
void WRITE_GRID_ARRAY(const char* outfile, int32_t outfile_len, const int32_t* inunit,
                      const int32_t* code, const int32_t* holes, const int32_t* mode,
                      const int32_t* kx, const int32_t* extmode, const double* xylim,
                      const double* dx, const double* dy, const float* dummy,
                      const int32_t* workunit, const int32_t* nx, const int32_t* ny,
                      const int32_t* nxp, const int32_t* nyp, const int32_t* px, const int32_t* py,
                      const float* c0, const float* cx, const float* cy, float* zmin, float* zmax);

/* Writes the ER Mapper header ERSFILE for a raw raster of COLS x ROWS cells whose
 * south-west cell centre is X0, Y0, registered at its outer south-west corner. DATUM
 * and PROJECTION (UTF-8, written in Windows-1252) name the coordinate space; when
 * either is blank both are written as RAW. BYTECELLS true (lowest bit set) declares
 * 8-bit unsigned cells, else 4-byte reals. Lines end CR LF. No status: a header that
 * cannot be written whole is not left behind. */
void WRITE_ERS_HEADER(const char* ersfile, int32_t ersfile_len, const double* x0, const double* y0,
                      const double* dx, const double* dy, const int32_t* cols, const int32_t* rows,
                      const float* null_value, const char* datum, int32_t datum_len,
                      const char* projection, int32_t projection_len, const int8_t* bytecells);

#ifdef __cplusplus
}
#endif

#endif

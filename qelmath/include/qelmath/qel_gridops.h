/* Exported routines: grid operations: cell and bicubic interpolation, point values, subset,
 * resampling, masks. */
#ifndef QELMATH_QEL_GRIDOPS_H
#define QELMATH_QEL_GRIDOPS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Point values: cell and bicubic interpolation, local quadratic and grid-file values ----
 * X, Y are the points' map coordinates; VALUES get -1.0E32 where a point has no value.
 * Unless stated otherwise ISTAT is set only on refusal (-1), so callers set it to 0. */

/* Cubic convolution over the 4 x 4 nodes around each point. MODE 0 reads the nodes from
 * GRIDFILE (IHDR slots 4-6, 8, 9), any other MODE from GRID (NC x NR). LOGTYPE 2 works
 * on ln v, 3 on the sign-preserving 1 + ln |v|; a negative NPTS means |NPTS| points and
 * sets LOGTYPE to 2. ISTAT -1 for a blank name in file mode, NPTS 0, or a grid file that
 * cannot be read as described (element size other than 4, missing or short). */
void GEO_CELL_INTERPOLATION(const int32_t* mode, const char* gridfile, int32_t gridfile_len,
                            const int32_t* ihdr, const double* dhdr, const float* grid,
                            int32_t* logtype, const int32_t* npts, const double* x, const double* y,
                            float* values, int32_t* istat);

/* Bicubic (Catmull-Rom) values. The grid forms use DHDR 1-6 and IHDR 8, 9, rows of NC
 * values, nodes present below NXA columns and NYA rows; the D form uses NC and NR and
 * double arithmetic. The geo forms use the delivered geometry (DHDR 17-22, IHDR 14, 15),
 * rows of NXA values in memory, or the grid file (4-byte reals after 512 bytes) when
 * MODE is 0; GRIDFILE must not be blank in either mode. The S forms take SHDR and
 * single-precision points. */
void BICUBIC_GRID_INTERPOLATION(const float* grid, const int32_t* ihdr, const double* dhdr,
                                const int32_t* nxa, const int32_t* nya, const int32_t* npts,
                                const double* x, const double* y, float* values, int32_t* istat);
void BICUBIC_GRID_INTERPOLATIONS(const float* grid, const int32_t* ihdr, const float* shdr,
                                 const int32_t* nxa, const int32_t* nya, const int32_t* npts,
                                 const float* x, const float* y, float* values, int32_t* istat);
void BICUBIC_GRID_INTERPOLATIOND(const float* grid, const int32_t* ihdr, const double* dhdr,
                                 const int32_t* npts, const double* x, const double* y,
                                 float* values, int32_t* istat);
void BICUBIC_GEO_INTERPOLATION(const int32_t* mode, const char* gridfile, int32_t gridfile_len,
                               const int32_t* ihdr, const double* dhdr, const int32_t* nxa,
                               const int32_t* nya, const float* grid, const int32_t* npts,
                               const double* x, const double* y, float* values, int32_t* istat);
void BICUBIC_GEO_INTERPOLATIONS(const int32_t* mode, const char* gridfile, int32_t gridfile_len,
                                const int32_t* ihdr, const float* shdr, const int32_t* nxa,
                                const int32_t* nya, const float* grid, const int32_t* npts,
                                const float* x, const float* y, float* values, int32_t* istat);

/* Local quadratic values (biquadratic over the 3 x 3 nodes around a point, a cascade of
 * lower-order rules where some are dummies) of a grid in memory, south row first, with
 * the geometry of DHDR 1-6 / SHDR 1-6 and IHDR 8, 9. A negative NPTS interpolates on
 * log10 values. ISTAT 0, or -1 when NC or NR is below 1. */
void GEOVAL(const float* grid, const int32_t* ihdr, const double* dhdr, const int32_t* npts,
            const double* x, const double* y, float* values, int32_t* istat);
void GEOVALS(const float* grid, const int32_t* ihdr, const float* shdr, const int32_t* npts,
             const double* x, const double* y, float* values, int32_t* istat);

/* Local quadratic values of a delivered grid (DHDR 17-22, IHDR 14, 15): MODE 0 reads the
 * grid file (IHDR 4-6 place the nodes), any other MODE uses GRID (rows from the north
 * when IHDR 6 is -2). A negative NPTS interpolates on log10 values. A point on a node
 * gets its stored value, a dummy too. ISTAT 0, or -1 for a blank name in file mode (in
 * either mode for XGRDVAL), a format code 4, 5 or 6, or a grid file that is missing,
 * short or not of 4-byte reals. XGRDVAL takes SHDR and single-precision points. */
void XGRDVALD(const int32_t* mode, const char* gridfile, int32_t gridfile_len, const int32_t* ihdr,
              const double* dhdr, const float* grid, const int32_t* npts, const double* x,
              const double* y, float* values, int32_t* istat);
void XGRDVAL(const int32_t* mode, const char* gridfile, int32_t gridfile_len, const int32_t* ihdr,
             const float* shdr, const float* grid, const int32_t* npts, const float* x,
             const float* y, float* values, int32_t* istat);

/* GRDVALD with a single-precision header: SHDR is widened and the result of GRDVALD
 * returned unchanged. */
void XGRDVALDS(const int32_t* mode, const char* gridfile, int32_t gridfile_len, const int32_t* ihdr,
               const float* shdr, const float* grid, const int32_t* npts, const double* x,
               const double* y, float* values, int32_t* istat);

/* ---- end of point values ---- */

/* ---- Grid subsets, resampling, masks and header rewrites ---- */

void GRDSUB(const char* infile, int32_t infile_len, const int32_t* ihdr, const double* dhdr,
            const char* outfile, int32_t outfile_len, double* x1, double* x2, double* y1,
            double* y2, int32_t* istat);
void GRDSUBS(const char* infile, int32_t infile_len, const int32_t* ihdr, float* shdr,
             const char* outfile, int32_t outfile_len, float* x1, float* x2, float* y1, float* y2,
             int32_t* istat);
void GRDLOAD(const char* infile, int32_t infile_len, const int32_t* ihdr, const double* dhdr,
             float* values, int32_t* istat);
void GRDLOADS(const char* infile, int32_t infile_len, const int32_t* ihdr, const float* shdr,
              float* values, int32_t* istat);

void GRDRESAMP(const char* infile, int32_t infile_len, const int32_t* ihdr, const double* dhdr,
               const char* outfile, int32_t outfile_len, double* x1, double* x2,
               const double* dxnew, double* y1, double* y2, const double* dynew, int32_t* istat);
void GRDRESAMPS(const char* infile, int32_t infile_len, const int32_t* ihdr, const float* shdr,
                const char* outfile, int32_t outfile_len, const float* x1, const float* x2,
                const float* dxnew, const float* y1, const float* y2, const float* dynew,
                int32_t* istat);

void GRDMSKOP(const int32_t* op, const char* file1, int32_t file1_len, const int32_t* ihdr1,
              const double* dhdr1, const char* file2, int32_t file2_len, const int32_t* ihdr2,
              const double* dhdr2, int32_t* istat);
void GRDMSKOPS(const int32_t* op, const char* file1, int32_t file1_len, const int32_t* ihdr1,
               const float* shdr1, const char* file2, int32_t file2_len, const int32_t* ihdr2,
               const float* shdr2, int32_t* istat);
void GRDMSK2(const int32_t* mode, const char* file1, int32_t file1_len, const int32_t* ihdr1,
             const double* dhdr1, const char* file2, int32_t file2_len, const int32_t* ihdr2,
             const double* dhdr2, int32_t* istat);
void GRDMSK2S(const int32_t* mode, const char* file1, int32_t file1_len, const int32_t* ihdr1,
              const float* shdr1, const char* file2, int32_t file2_len, const int32_t* ihdr2,
              const float* shdr2, int32_t* istat);

void CONTMSK(const char* infile, int32_t infile_len, const char* outfile, int32_t outfile_len,
             const int32_t* mode, const int32_t* npol, const double* poltab, const float* tol,
             int32_t* istat);
void CONTMSKOP(const int32_t* op, const char* infile, int32_t infile_len, const char* outfile,
               int32_t outfile_len, const char* gridfile, int32_t gridfile_len, const int32_t* ihdr,
               const double* dhdr, int32_t* istat);
void CONTMSKG(const char* infile, int32_t infile_len, const char* outfile, int32_t outfile_len,
              const char* gridfile, int32_t gridfile_len, const int32_t* ihdr, const double* dhdr,
              int32_t* istat);
void CONTMSKGS(const char* infile, int32_t infile_len, const char* outfile, int32_t outfile_len,
               const char* gridfile, int32_t gridfile_len, const int32_t* ihdr, const float* shdr,
               int32_t* istat);

void GRDMODIFY(const char* file, int32_t file_len, const double* x0, const double* dx,
               const double* y0, const double* dy, int32_t* istat);
void GRDMODIFYS(const char* file, int32_t file_len, const float* x0, const float* dx,
                const float* y0, const float* dy, int32_t* istat);

void GRDMSK(const char* file, int32_t file_len, const int32_t* ihdr, const double* dhdr,
            const int32_t* mode, const int32_t* npol, const double* poltab, const float* tol,
            int32_t* istat);
void GRDMSKS(const char* file, int32_t file_len, const int32_t* ihdr, const float* shdr,
             const int32_t* mode, const int32_t* npol, const double* poltab, const float* tol,
             int32_t* istat);
void GRID_MASK(const char* file, int32_t file_len, const int32_t* ihdr, const double* dhdr,
               const int32_t* mode, const float* band, const int32_t* npol, const double* poltab,
               const float* tol, int32_t* istat);

#ifdef __cplusplus
}
#endif

#endif

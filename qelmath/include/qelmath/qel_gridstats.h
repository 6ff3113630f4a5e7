/* Exported routines: grid values at points, statistics, loading and histograms. */
#ifndef QELMATH_QEL_GRIDSTATS_H
#define QELMATH_QEL_GRIDSTATS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Values of the delivered grid (IHDR 14-15, DHDR 17-22) at |COUNT| points X, Y by the
 * local quadratic rule over the 3 x 3 cells around each point; a negative COUNT
 * interpolates base-10 logarithms. MEMORY 0 reads the working grid FILE, any other value
 * the array GRID (IHDR 14 x IHDR 15 single reals; rows from the north when IHDR 6 is -2).
 * VALUES gets -1.0E32 where a point has no value. STATUS 0, or -1 for a blank name in
 * file mode, format code 4, 5 or 6, or a file that cannot be opened. GRDVALDS takes SHDR;
 * GRDVAL takes SHDR and single-real points and checks the name in either mode. */
void GRDVALD(const int32_t* memory, const char* file, int32_t file_len, const int32_t* ihdr,
             const double* dhdr, const float* grid, const int32_t* count, const double* x,
             const double* y, float* values, int32_t* status);
void GRDVALDS(const int32_t* memory, const char* file, int32_t file_len, const int32_t* ihdr,
              const float* shdr, const float* grid, const int32_t* count, const double* x,
              const double* y, float* values, int32_t* status);
void GRDVAL(const int32_t* memory, const char* file, int32_t file_len, const int32_t* ihdr,
            const float* shdr, const float* grid, const int32_t* count, const float* x,
            const float* y, float* values, int32_t* status);

/* The biquadratic stencil: for rows k = 0..2 from VALUES(CENTRE - 1 + k * LD) (1-based),
 * WX(1..3) over the row's three values, then WY(1..3) over the three row sums. The two
 * arguments after CENTRE are not read. */
float WEIGHTED_3X3_VALUE(const float* values, const int32_t* ld, const int32_t* centre,
                         const double* unused1, const double* unused2, const double* wx,
                         const double* wy);

/* Minimum, maximum, mean and population deviation of the grid file FILE (IHDR 8 x 9
 * single reals; a value not above -1.0E30 is a dummy), also written to DHDR 10-13.
 * STATUS 0; -1 for a blank name, format code 4, 5 or 6 or a compressed grid; -3 for a
 * file that cannot be read (outputs then unchanged). GRDSTATS takes SHDR. */
void GRDSTAT(const char* file, int32_t file_len, const int32_t* ihdr, double* dhdr, float* minimum,
             float* maximum, float* mean, float* deviation, int32_t* valid, int32_t* dummies,
             int32_t* status);
void GRDSTATS(const char* file, int32_t file_len, const int32_t* ihdr, float* shdr, float* minimum,
              float* maximum, float* mean, float* deviation, int32_t* valid, int32_t* dummies,
              int32_t* status);

/* Statistics of the grid array GRID (IHDR 8 x 9), the dummy being DHDR 7 within twice the
 * single-real spacing: DHDR 10-13, IHDR 16-17 and the counts. STATUS 0, or -1 without
 * columns or rows. */
void GEOSTAT(const float* grid, int32_t* ihdr, double* dhdr, int32_t* valid, int32_t* dummies,
             int32_t* status);

/* Describes FILE into IHDR and DHDR and reads its cells into GRID, at most as many as
 * the IHDR 8 x 9 the caller passed. Grids other than uncompressed Geosoft single reals
 * are converted through a temporary working grid. STATUS 0, -1 (blank name, failed
 * conversion), -10900 (no temporary file) or the read's error. */
void GEOLOAD(const char* file, int32_t file_len, int32_t* ihdr, double* dhdr, float* grid,
             int32_t* status);

/* 4096-bin histograms of grid files over the range DHDR 14-15; with no range given the
 * range is DHDR 10-11 clipped by CLIP per cent of the counted values at each end, and
 * the clipped range is written back. STATUS 0, -1, -2 (too few columns or rows, empty
 * rectangle) or -3 (file not readable). The S forms take SHDR (and a single-real
 * rectangle) and return the range in SHDR 14-15. */
void GRDHST(const char* file, int32_t file_len, const int32_t* ihdr, double* dhdr,
            const float* clip, int32_t* histogram, int32_t* status);
void GRDHSTS(const char* file, int32_t file_len, const int32_t* ihdr, float* shdr,
             const float* clip, int32_t* histogram, int32_t* status);
void GRDHST_SUBSET(const char* file, int32_t file_len, const int32_t* ihdr, double* dhdr,
                   const double* x1, const double* x2, const double* y1, const double* y2,
                   const float* clip, int32_t* histogram, int32_t* status);
void GRDHST_SUBSETS(const char* file, int32_t file_len, const int32_t* ihdr, float* shdr,
                    const float* x1, const float* x2, const float* y1, const float* y2,
                    const float* clip, int32_t* histogram, int32_t* status);
/* Also fills TABLE (4096) with the equalised level 1..4096 of each bin. */
void GRDCUMHST(const char* file, int32_t file_len, const int32_t* ihdr, double* dhdr,
               const float* clip, int32_t* histogram, int32_t* table, int32_t* status);
void GRDCUMHSTS(const char* file, int32_t file_len, const int32_t* ihdr, float* shdr,
                const float* clip, int32_t* histogram, int32_t* table, int32_t* status);

/* Histogram of NBINS bins of the grid array GRID (IHDR 8 x 9) scaled so that the fullest
 * bin is 1, its cumulative distribution ending at 1, the bin width, the range LOWER..UPPER
 * (also DHDR 14-15) clipped so that (1 - KEPT)/2 of the values fall outside at each end
 * when 0 < KEPT <= 1, and the number of values counted. STATUS 0, or -1 without columns,
 * rows or bins. GEOHISTS takes SHDR and writes nothing back into it. */
void GEOHIST(const float* grid, int32_t* ihdr, double* dhdr, const float* kept,
             const int32_t* nbins, float* histogram, float* cumulative, float* bin_width,
             float* lower, float* upper, int32_t* counted, int32_t* status);
void GEOHISTS(const float* grid, int32_t* ihdr, const float* shdr, const float* kept,
              const int32_t* nbins, float* histogram, float* cumulative, float* bin_width,
              float* lower, float* upper, int32_t* counted, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

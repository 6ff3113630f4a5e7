/* Exported routines: grid header records, the Geosoft grid file, row access, writers,
 * flip/trim/limits, arithmetic. */
#ifndef QELMATH_QEL_GRIDFILE_H
#define QELMATH_QEL_GRIDFILE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Grid format table: codes 1..25 held in IHDR slot 1. */
void GET_NUM_SUPPORTED_GRID_FORMATS(int32_t* n);
/* 0 for codes 1..25 (and for 0, which leaves both texts untouched); -1 and
 * "Unsupported" with a blank filter for any other code. */
int32_t GET_GRID_FORMAT_NAME(const int32_t* code, char* name, int32_t name_len, char* filter,
                             int32_t filter_len);

/* The 512-byte Geosoft grid header on a file open on UNIT. The writer never touches
 * STATUS; the reader sets it to -1 only (implausible header, or none to read) and
 * otherwise leaves it as the caller set it. The S forms take X0, Y0, DE, DV as REAL*4. */
void OUTPUT_GEOSOFT_HEADER(const int32_t* unit, const int32_t* es, const int32_t* sf,
                           const int32_t* ne, const int32_t* nv, const int32_t* kx,
                           const double* x0, const double* y0, const double* de, const double* dv,
                           const double* zbase, const double* zmult, const int32_t* prcs,
                           const float* zmin, const float* zmax, const float* zmed,
                           const float* zmean, const double* zvar, int32_t* status);
void OUTPUT_GEOSOFT_HEADERS(const int32_t* unit, const int32_t* es, const int32_t* sf,
                            const int32_t* ne, const int32_t* nv, const int32_t* kx,
                            const float* x0, const float* y0, const float* de, const float* dv,
                            const double* zbase, const double* zmult, const int32_t* prcs,
                            const float* zmin, const float* zmax, const float* zmed,
                            const float* zmean, const double* zvar, int32_t* status);
void READ_GEOSOFT_HEADER(const int32_t* unit, int32_t* es, int32_t* sf, int32_t* ne, int32_t* nv,
                         int32_t* kx, double* x0, double* y0, double* de, double* dv, double* zbase,
                         double* zmult, int32_t* prcs, float* zmin, float* zmax, float* zmed,
                         float* zmean, double* zvar, int32_t* status);
void READ_GEOSOFT_HEADERS(const int32_t* unit, int32_t* es, int32_t* sf, int32_t* ne, int32_t* nv,
                          int32_t* kx, float* x0, float* y0, float* de, float* dv, double* zbase,
                          double* zmult, int32_t* prcs, float* zmin, float* zmax, float* zmed,
                          float* zmean, double* zvar, int32_t* status);

/* Row access on a file the caller holds open on UNIT. IHDR is the header reader's
 * record (17 INTEGERs); DHDR (22 REAL*8) / SHDR (22 REAL*4) are passed but not used.
 * STATUS is 0, or negative when the unit is not open or a read or write falls short. */
void GRDRDL(const int32_t* unit, const int32_t* ihdr, const double* dhdr, const int32_t* row,
            float* values, int32_t* status);
void GRDRDLS(const int32_t* unit, const int32_t* ihdr, const float* shdr, const int32_t* row,
             float* values, int32_t* status);
void GRDWRL(const int32_t* unit, const int32_t* ihdr, const double* dhdr, const int32_t* row,
            const float* values, int32_t* status);
void GRDWRLS(const int32_t* unit, const int32_t* ihdr, const float* shdr, const int32_t* row,
             const float* values, int32_t* status);
void DRVRDL(const int32_t* unit, const int32_t* ihdr, const double* dhdr, const int32_t* row,
            int16_t* first, int16_t* second, int32_t* status);
void DRVRDLS(const int32_t* unit, const int32_t* ihdr, const float* shdr, const int32_t* row,
             int16_t* first, int16_t* second, int32_t* status);
void BYTRDL(const int32_t* unit, const int32_t* ihdr, const double* dhdr, const int32_t* row,
            const int32_t* band1, const int32_t* band2, const int32_t* band3, int16_t* out1,
            int16_t* out2, int16_t* out3, int32_t* status);

/* Grid writers: a new Geosoft grid from the caller's arrays or from a file open on the
 * unit MODE. STATUS 0, or -1 when nothing could be written. */
void GEOOUT(const char* file, int32_t file_len, const int32_t* mode, const int32_t* ne,
            const int32_t* nv, const float* values, const int32_t* kx, const double* x0,
            const double* y0, const double* de, const double* dv, const float* dummy,
            const int32_t* transform, float* zmin, float* zmax, int32_t* status);
void GEOOUTS(const char* file, int32_t file_len, const int32_t* mode, const int32_t* ne,
             const int32_t* nv, const float* values, const int32_t* kx, const float* x0,
             const float* y0, const float* de, const float* dv, const float* dummy,
             const int32_t* transform, float* zmin, float* zmax, int32_t* status);
void GEOOUTI2(const char* file, int32_t file_len, const int32_t* mode, const int32_t* layout,
              const int32_t* ne, const int32_t* nv, const int16_t* rows, const int16_t* columns,
              const int32_t* offset, const double* x0, const double* y0, const double* de,
              const double* dv, const int16_t* dummy, const int32_t* transform, float* zmin,
              float* zmax, int32_t* status);
void GEOOUTI2S(const char* file, int32_t file_len, const int32_t* mode, const int32_t* layout,
               const int32_t* ne, const int32_t* nv, const int16_t* rows, const int16_t* columns,
               const int32_t* offset, const float* x0, const float* y0, const float* de,
               const float* dv, const int16_t* dummy, const int32_t* transform, float* zmin,
               float* zmax, int32_t* status);

/* Whole-grid operations on Geosoft grid files. GEOTRIM and GEOLIMITS set STATUS to -1 on
 * failure only; the caller sets it to 0 before the call. */
void GEOFLIP(const char* infile, int32_t infile_len, const char* outfile, int32_t outfile_len);
void GEOTRIM(const char* infile, int32_t infile_len, const char* outfile, int32_t outfile_len,
             int32_t* status);
void GEOLIMITS(const char* infile, int32_t infile_len, int32_t* colmin, int32_t* colmax,
               int32_t* rowmin, int32_t* rowmax, int32_t* status);
void GEOVALID(const char* infile, int32_t infile_len);

/* Cell-by-cell arithmetic of two grids of one geometry into OUTFILE (no status: a pair
 * that fails the checks leaves no OUTFILE). */
void GEOOP(const int32_t* op, const double* constant, const char* grid1, int32_t grid1_len,
           const char* grid2, int32_t grid2_len, const char* outfile, int32_t outfile_len);

#ifdef __cplusplus
}
#endif

#endif

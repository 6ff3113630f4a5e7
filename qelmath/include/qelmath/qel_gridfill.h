/* Exported routines: filling the dummy cells of a grid from a pyramid of coarser levels. */
#ifndef QELMATH_QEL_GRIDFILL_H
#define QELMATH_QEL_GRIDFILL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fills every dummy cell of the single-precision Geosoft grid INFILE (IHDR 6, 8, 9 and
 * DHDR 1-6 describe it), placed at NCOL_OFF, NROW_OFF in a grid of NX x NY cells, and
 * writes the result to OUTFILE (blank: INFILE's rows are rewritten in place, which needs
 * NX x NY to be the input's own size). IN_MEMORY takes the cells from GRID (NX x NY,
 * column fastest, rows from the south), which then receives the result. ZMIN and ZMAX go
 * into the written headers. NFILLED counts the replacements on every level. STATUS 0;
 * -1 NX or NY below 4; -2 the input does not fit at the offsets; -3 a file could not be
 * opened, read or written; -4 OUTFILE is INFILE; 1 no memory. NFILLED is set only on
 * success; no output file is left on failure. */
void GRDMIPMAP(const char* infile, int32_t infile_len, const int32_t* ihdr, const double* dhdr,
               const int32_t* nx, const int32_t* ny, const int32_t* ncol_off,
               const int32_t* nrow_off, const int32_t* in_memory, float* grid, const char* outfile,
               int32_t outfile_len, const float* zmin, const float* zmax, int32_t* nfilled,
               int32_t* status);

/* Fills the dummy cells of the Geosoft grid INFILE into OUTFILE: METHOD 0 only the holes
 * enclosed by valid cells (GRDEXT), any other METHOD every dummy cell (GRDMIPMAP). ZMIN
 * and ZMAX receive the filled grid's range, which the output header also carries. Word 9
 * is not read. STATUS: the header reader's code, -999 when the input cannot be opened, or
 * the method's status. */
void GRID_FILL(const char* infile, int32_t infile_len, const char* outfile, int32_t outfile_len,
               const int32_t* method, const int32_t* npass, float* zmin, float* zmax,
               const int32_t* unused, int32_t* nfilled, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

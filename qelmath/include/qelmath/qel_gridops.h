/* Exported routines: grid operations: cell and bicubic interpolation, point values, subset, resampling, masks. */
#ifndef QELMATH_QEL_GRIDOPS_H
#define QELMATH_QEL_GRIDOPS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif


/* ---- Grid subsets, resampling, masks and header rewrites ---- */

void GRDSUB(const char* infile, int32_t infile_len, const int32_t* ihdr, const double* dhdr,
            const char* outfile, int32_t outfile_len, double* x1, double* x2, double* y1, double* y2,
            int32_t* istat);
void GRDSUBS(const char* infile, int32_t infile_len, const int32_t* ihdr, float* shdr,
             const char* outfile, int32_t outfile_len, float* x1, float* x2, float* y1, float* y2,
             int32_t* istat);
void GRDLOAD(const char* infile, int32_t infile_len, const int32_t* ihdr, const double* dhdr,
             float* values, int32_t* istat);
void GRDLOADS(const char* infile, int32_t infile_len, const int32_t* ihdr, const float* shdr,
              float* values, int32_t* istat);

void GRDRESAMP(const char* infile, int32_t infile_len, const int32_t* ihdr, const double* dhdr,
               const char* outfile, int32_t outfile_len, double* x1, double* x2, const double* dxnew,
               double* y1, double* y2, const double* dynew, int32_t* istat);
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

/* Exported routines: conversion to the working grid, compressed grids, compression entry points. */
#ifndef QELMATH_QEL_GRIDCONVERT_H
#define QELMATH_QEL_GRIDCONVERT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Converts the grid FILE, described by GRDRDH in IHDR (17) and DHDR (22), into the working
 * grid OUTFILE: REAL*4, rows from the north, dummy -1.0E32. XSTEP or YSTEP below 1 asks for
 * the whole grid (the window is then returned as DHDR 1-4 and both steps as 1); otherwise
 * the window XMIN..XMAX, YMIN..YMAX is delivered every XSTEP-th column and YSTEP-th row.
 * IHDR 14-17 and DHDR 10-15, 17-22 receive the delivered size, counts, statistics and
 * extent. STATUS 0 or a negative code. GRDRDGD is the same routine; GRDRDGS takes SHDR
 * (22 single reals) and single-real window values. */
void GRDRDG(const char* file, int32_t file_len, const char* outfile, int32_t outfile_len,
            int32_t* ihdr, double* dhdr, double* xmin, double* xmax, int32_t* xstep, double* ymin,
            double* ymax, int32_t* ystep, int32_t* status);
void GRDRDGD(const char* file, int32_t file_len, const char* outfile, int32_t outfile_len,
             int32_t* ihdr, double* dhdr, double* xmin, double* xmax, int32_t* xstep, double* ymin,
             double* ymax, int32_t* ystep, int32_t* status);
void GRDRDGS(const char* file, int32_t file_len, const char* outfile, int32_t outfile_len,
             int32_t* ihdr, float* shdr, float* xmin, float* xmax, int32_t* xstep, float* ymin,
             float* ymax, int32_t* ystep, int32_t* status);

/* Expands the compressed Geosoft grid FILE into the ordinary grid OUTFILE (created or
 * truncated). STATUS 0, or a negative code. */
void EXPUNCOMPGRID(const char* file, int32_t file_len, const char* outfile, int32_t outfile_len,
                   int32_t* status);

/* zlib compress / uncompress: DESTLEN holds the capacity of DEST on entry and the
 * produced length on return; the result is zlib's code (0, -3, -4, -5). */
int32_t QEL_COMPRESS(void* dest, int32_t* destlen, const void* source, const int32_t* sourcelen);
int32_t QEL_UNCOMPRESS(void* dest, int32_t* destlen, const void* source, const int32_t* sourcelen);

/* CRC-32 of LENGTH bytes continued from CRC (0 to start); CRC is passed by value. */
uint32_t QEL_CRC32(uint32_t crc, const void* buffer, const int32_t* length);

/* LZRW1 coding. DEST must hold SOURCELEN + 4 bytes when compressing and 8 x SOURCELEN + 16
 * bytes when decompressing; DESTLEN returns the length written (-1 for damaged data). */
int32_t QEL_LZRW1_COMPRESS(const void* source, const int32_t* sourcelen, void* dest,
                           int32_t* destlen);
int32_t QEL_LZRW1_DECOMPRESS(const void* source, const int32_t* sourcelen, void* dest,
                             int32_t* destlen);

#ifdef __cplusplus
}
#endif

#endif

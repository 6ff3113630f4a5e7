/* Exported routines: grid header reader and format detection. */
#ifndef QELMATH_QEL_GRIDHEADER_H
#define QELMATH_QEL_GRIDHEADER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Identifies the format of the grid file FILE and fills IHDR (17 integers), DHDR (22
 * double reals) and the text lines TEXT (512 characters each, up to 16 lines; the
 * length argument is ignored) from its header. STATUS: 0, or negative on failure. */
void GRDRDH(const char* file, int32_t file_len, int32_t* ihdr, double* dhdr, char* text,
            int32_t text_len, int32_t* status);

/* GRDRDH with the 22 header reals in single precision. */
void GRDRDHS(const char* file, int32_t file_len, int32_t* ihdr, float* shdr, char* text,
             int32_t text_len, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

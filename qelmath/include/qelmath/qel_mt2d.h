/* Exported routine: two-dimensional magnetotelluric forward response.
 *
 * MT2DRESPONSE reads the Occam startup file STARTUP_FILE, the data and model files it
 * names (with the mesh, static-shift and prejudice files the model names), computes the
 * TE and/or TM response of the model by finite elements at every frequency, and writes
 * RESPONSE_FILE (an OCCAM2MTDATA_1.0 file whose data lines add the modelled value and
 * the Z-score) and two listings named from it without its last three characters plus
 * "mde" and "avg". Existing files of those names are replaced. START_INT1, START_REAL2,
 * START_INT3 and START_INT5 receive the startup file's values of lines 6, 7, 8 and 10
 * once it has been read; MISFIT the RMS of the Z-scores (0 without data) once the files
 * have been written. STATUS: 0; positive (the system error number) when the startup
 * file cannot be opened; -1003 to -4039 from the readers, nothing written; -5001,
 * -5002, -5003 the response, "mde" or "avg" file could not be written; -5004 a
 * response, Z-score or the misfit is not finite (the files are written); -5005 an
 * output name is an input file or another output's name, nothing written or deleted.
 * Calls must not overlap. */
#ifndef QELMATH_QEL_MT2D_H
#define QELMATH_QEL_MT2D_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void MT2DRESPONSE(const char* startup_file, int32_t startup_file_len, const char* response_file,
                  int32_t response_file_len, int32_t* start_int1, float* start_real2,
                  int32_t* start_int3, int32_t* start_int5, float* misfit, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

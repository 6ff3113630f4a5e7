/* Exported routines: outlines of a grid's valid area or of scattered points as DXF
 * polylines. */
#ifndef QELMATH_QEL_GRIDBOUNDARY_H
#define QELMATH_QEL_GRIDBOUNDARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the outlines of the points of the point file DATAFILE (records of x, y as
 * 8-byte reals and NVALUES 4-byte reals; a point whose value CHANNEL equals DUMMY is
 * skipped), joined within RADIUS over the reference grid X0, Y0, DX, DY, NX x NY, as
 * closed polylines into DXFFILE. COUNT receives the number written. STATUS 0 (also with
 * no outline); -1 for a channel outside 1..NVALUES, NVALUES below 1, DX or DY not
 * positive, a negative RADIUS, a point file that cannot be opened, fewer than 4 usable
 * points or a DXF that cannot be written (no file is left then); 1 no memory. DATATYPE
 * is accepted and not used. */
void GENERATE_GRID_BOUNDARY_FROM_DATA(const char* dxffile, int32_t dxffile_len, const double* x0,
                                      const double* y0, const double* dx, const double* dy,
                                      const int32_t* nx, const int32_t* ny, const float* radius,
                                      const char* datafile, int32_t datafile_len,
                                      const int32_t* channel, const float* dummy,
                                      const int32_t* nvalues, const int32_t* datatype,
                                      int32_t* count, int32_t* status);

/* Writes the outlines of the valid cells of GRIDFILE (4-byte real cells) as closed
 * polylines into DXFFILE; INNER 1 also outlines holes and islands inside written
 * outlines. COUNT receives the number written and is untouched when no walk ran.
 * STATUS 0; the header reader's negative code; -1 for fewer than 4 valid cells, other
 * cell types, an unreadable grid or a DXF that cannot be written; 1 no memory. */
void GENERATE_GRID_BOUNDARY_FROM_GRID(const char* gridfile, int32_t gridfile_len,
                                      const char* dxffile, int32_t dxffile_len,
                                      const int32_t* inner, int32_t* count, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

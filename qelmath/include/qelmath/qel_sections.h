/* Exported routines: block models, deformed plan meshes and model sections.
 *
 * Deformed plan mesh of NX x NY quadrilateral cells: NODES (NX+1, NY+1, 2) the node x and
 * y; LINES (NX+1, NY+1, 2, 3) the edge-line table (row edges, then column edges; A, B, C
 * of the signed distance A*x + B*y + C); COLRANGE (NX+1, 4) and ROWRANGE (NY+1, 4) hold in
 * columns 3 and 4 the least and greatest rotated coordinate u (v) of each node column
 * (row), u and v measured from NODES(1,1) in the frame turned by SINROT, COSROT.
 * CNVTRAPEZOID fills LINES and sets TOL to the inside-test tolerance (a power of ten just
 * above the coordinates' resolution); a zero-length edge keeps its old entry.
 * INTRAPEZOID returns -1 when (XP, YP) lies in cell (IX, IY) within TOL, else 0; it reads
 * only XP, YP, IX, IY, NX, NY, LINES and TOL. FINDTRAPEZOID returns in IX, IY the cell
 * holding the point, searching near the previous cell first and building LINES and TOL
 * when TOL <= 0 or the table is empty; outside the rotated extent along x IX = -1, along
 * y IY = -1; in no cell both are -1. A point on a shared edge belongs to the lower column,
 * then the lower row.
 *
 * Cell interpolation of a block model: XNODE (NX+1), YNODE (NY+1) increasing, ZNODE
 * (NZ+1) decreasing elevations (layer 1 on top), XCELL, YCELL, ZCELL the cell centres,
 * MODEL (NX, NY, NZ) with values of -1.0E30 or less (or non-finite) as dummies. TYPE 0:
 * the containing cell's value; 1: interpolate the values; other: interpolate transformed
 * values. IPAD > 0: the point must lie in the unpadded mesh. TOPO is not read. VALUE is
 * -1.0E32 where the point has no value. Interpolation needs two cells along each axis.
 * BICUBIC_CELL_INTERPOLATION: tricubic Catmull-Rom with an asinh transform, accepting
 * points within 0.001 of the mesh; a dummy containing cell returns its own value; IX, IY,
 * IZ the containing cell. BILINEAR_CELL_INTERPOLATION: trilinear with a log10 transform
 * (non-positive values as 1.0E-8) and a gradient fallback beside dummy cells; no
 * tolerance, a point on ZNODE(1) has no value; IX, IY, IZ the base cell.
 * BICUBIC_CELL_INTERPOLATION_OLD: single-precision Catmull-Rom with a natural-log
 * transform; TYPE 0 gives -1.0E32. None of them is safe to call from several threads
 * sharing one interval-search memory (each thread has its own). */
#ifndef QELMATH_QEL_SECTIONS_H
#define QELMATH_QEL_SECTIONS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void CNVTRAPEZOID(const int32_t* nx, const int32_t* ny, const double* nodes, double* lines,
                  double* tol);
int32_t INTRAPEZOID(const double* xp, const double* yp, const int32_t* ix, const int32_t* iy,
                    const int32_t* nx, const int32_t* ny, const double* colrange,
                    const double* rowrange, const double* nodes, const double* lines,
                    const double* sinrot, const double* cosrot, const double* tol);
void FINDTRAPEZOID(const double* xp, const double* yp, int32_t* ix, int32_t* iy, const int32_t* nx,
                   const int32_t* ny, const double* colrange, const double* rowrange,
                   const double* nodes, double* lines, const double* sinrot, const double* cosrot,
                   double* tol);

void BICUBIC_CELL_INTERPOLATION(const int32_t* type, const int32_t* ipad, const double* xp,
                                const double* yp, const double* zp, const int32_t* nx,
                                const int32_t* ny, const int32_t* nz, const double* xnode,
                                const double* ynode, const double* znode, const double* xcell,
                                const double* ycell, const double* zcell, const float* model,
                                const void* topo, const int32_t* npadxl, const int32_t* npadxr,
                                const int32_t* npadyl, const int32_t* npadyh, const int32_t* npadzt,
                                const int32_t* npadzb, int32_t* ix, int32_t* iy, int32_t* iz,
                                float* value);
void BILINEAR_CELL_INTERPOLATION(const int32_t* type, const int32_t* ipad, const double* xp,
                                 const double* yp, const double* zp, const int32_t* nx,
                                 const int32_t* ny, const int32_t* nz, const double* xnode,
                                 const double* ynode, const double* znode, const double* xcell,
                                 const double* ycell, const double* zcell, const float* model,
                                 const void* topo, const int32_t* npadxl, const int32_t* npadxr,
                                 const int32_t* npadyl, const int32_t* npadyh,
                                 const int32_t* npadzt, const int32_t* npadzb, int32_t* ix,
                                 int32_t* iy, int32_t* iz, float* value);
void BICUBIC_CELL_INTERPOLATION_OLD(const int32_t* type, const int32_t* ipad, const double* xp,
                                    const double* yp, const double* zp, const int32_t* nx,
                                    const int32_t* ny, const int32_t* nz, const double* xnode,
                                    const double* ynode, const double* znode, const double* xcell,
                                    const double* ycell, const double* zcell, const float* model,
                                    const void* topo, const int32_t* npadxl, const int32_t* npadxr,
                                    const int32_t* npadyl, const int32_t* npadyh,
                                    const int32_t* npadzt, const int32_t* npadzb, int32_t* ix,
                                    int32_t* iy, int32_t* iz, float* value);

/* MOD2GRD samples a block model on a grid of NCOL x NROW nodes (row 1 at the bottom):
 * column i at x = XORIG + (i - 1/2) DX, row j from the top at z = ZTOP - (j - 1/2) DZ.
 * MODE -1 surface elevation; 0, 10, 20 vertical through column IX; 1, 11, 21 through row
 * IY; 2 plan at layer IZ; 3 parallel to the surface (SLICE below it; deformed mesh: at
 * layer IZ's depth); 12, 22 at elevation SLICE; 13, 23 at ZNODE(1) + SLICE (deformed: layer
 * IZ); 4, 14, 24 the inclined plane of ORIGIN and ROT at local y SLICE. Modes 10-14 use
 * elevations relative to the surface plus ZREF, 20-24 surface-scaled ones (base ZBASE,
 * thickness THICK). IBILIN 1: bilinear surface and interpolated values; IMETHOD 1
 * Catmull-Rom, else trilinear; ITYPE the interpolation's value transform. ITRAP 1: a
 * deformed plan mesh (NODES, LINES, COLRANGE, ROWRANGE, SINROT, COSROT, TOL as for
 * FINDTRAPEZOID; LINES and TOL built on first use). Nodes without a value hold -1.0E32;
 * VMIN, VMAX the range of the others. A FILE not blank is written as a Geosoft grid with
 * its bottom-left node at (XORIG + DX/2, YBOT + DZ/2) and STATUS is the writer's (-1 for a
 * name shorter than 3 characters); a blank FILE leaves STATUS as passed. STATUS -1 and
 * nothing changed: an unknown MODE, a mesh without cells, or a fixed IX, IY or IZ outside
 * the mesh (modes 0-2, 10, 11, 20, 21; deformed 3, 13, 23). SPARE1-SPARE5 are not read.
 * MOD2GRDS takes XORIG..DZ (arguments 3-8) in single precision. */
void MOD2GRD(const int32_t* ncol, const int32_t* nrow, const double* xorig, const double* spare1,
             const double* dx, const double* ybot, const double* ztop, const double* dz,
             const int32_t* nx, const int32_t* ny, const int32_t* nz, const double* xnode,
             const double* ynode, const double* znode, const void* spare2, const double* xcell,
             const double* ycell, const double* zcell, const float* model, const float* topo,
             const int32_t* mode, const int32_t* ibilin, const int32_t* itype,
             const int32_t* imethod, int32_t* ix, int32_t* iy, const int32_t* iz,
             const int32_t* npadxl, const int32_t* npadxr, const int32_t* npadyl,
             const int32_t* npadyh, const int32_t* npadzt, const int32_t* npadzb, const float* zref,
             const void* spare3, const void* spare4, const float* slice, const void* spare5,
             const float* zbase, const float* thick, const int32_t* itrap, const double* colrange,
             const double* rowrange, const double* nodes, double* lines, const double* sinrot,
             const double* cosrot, double* tol, const double* origin, const double* rot,
             float* vmin, float* vmax, float* grid, const char* file, int32_t file_len,
             int32_t* status);
void MOD2GRDS(const int32_t* ncol, const int32_t* nrow, const float* xorig, const float* spare1,
              const float* dx, const float* ybot, const float* ztop, const float* dz,
              const int32_t* nx, const int32_t* ny, const int32_t* nz, const double* xnode,
              const double* ynode, const double* znode, const void* spare2, const double* xcell,
              const double* ycell, const double* zcell, const float* model, const float* topo,
              const int32_t* mode, const int32_t* ibilin, const int32_t* itype,
              const int32_t* imethod, int32_t* ix, int32_t* iy, const int32_t* iz,
              const int32_t* npadxl, const int32_t* npadxr, const int32_t* npadyl,
              const int32_t* npadyh, const int32_t* npadzt, const int32_t* npadzb,
              const float* zref, const void* spare3, const void* spare4, const float* slice,
              const void* spare5, const float* zbase, const float* thick, const int32_t* itrap,
              const double* colrange, const double* rowrange, const double* nodes, double* lines,
              const double* sinrot, const double* cosrot, double* tol, const double* origin,
              const double* rot, float* vmin, float* vmax, float* grid, const char* file,
              int32_t file_len, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif

// Exported block-model routines: argument conversion around sections/.
#include "common/abi.h"
#include "modelling/sections/block_interpolation.h"
#include "modelling/sections/trapezoid_cells.h"
#include "qelmath/qel_sections.h"

using namespace qel::sections;

namespace {

TrapezoidMesh trapezoid_mesh(int32_t nx, int32_t ny, const double* colrange, const double* rowrange,
                             const double* nodes, double* lines, double sinrot, double cosrot) {
  return {nx, ny, nodes, lines, colrange, rowrange, sinrot, cosrot};
}

using Interpolation = float (*)(int32_t, int32_t, double, double, double, const BlockModel&,
                                CellIndex&);

void interpolate(Interpolation how, const int32_t* type, const int32_t* ipad, const double* xp,
                 const double* yp, const double* zp, const int32_t* nx, const int32_t* ny,
                 const int32_t* nz, const double* xnode, const double* ynode, const double* znode,
                 const double* xcell, const double* ycell, const double* zcell, const float* model,
                 const int32_t* npadxl, const int32_t* npadxr, const int32_t* npadyl,
                 const int32_t* npadyh, const int32_t* npadzt, const int32_t* npadzb, int32_t* ix,
                 int32_t* iy, int32_t* iz, float* value) {
  *value = kNoValue;
  qel::guarded_void([&] {
    const BlockModel m = block_model_from(nx, ny, nz, xnode, ynode, znode, xcell, ycell, zcell,
                                          model, npadxl, npadxr, npadyl, npadyh, npadzt, npadzb);
    CellIndex cell{*ix, *iy, *iz};
    *value = how(*type, *ipad, *xp, *yp, *zp, m, cell);
    *ix = cell.ix;
    *iy = cell.iy;
    *iz = cell.iz;
  });
}

}  // namespace

QEL_EXPORT void CNVTRAPEZOID(const int32_t* nx, const int32_t* ny, const double* nodes,
                             double* lines, double* tol) {
  qel::guarded_void([&] {
    *tol = cnv_trapezoid(trapezoid_mesh(*nx, *ny, nullptr, nullptr, nodes, lines, 0.0, 1.0));
  });
}

QEL_EXPORT int32_t INTRAPEZOID(const double* xp, const double* yp, const int32_t* ix,
                               const int32_t* iy, const int32_t* nx, const int32_t* ny,
                               const double* /*colrange*/, const double* /*rowrange*/,
                               const double* /*nodes*/, const double* lines,
                               const double* /*sinrot*/, const double* /*cosrot*/,
                               const double* tol) {
  return qel::guarded_value(int32_t{0}, [&] {
    // The inside test only reads the table.
    const TrapezoidMesh m =
        trapezoid_mesh(*nx, *ny, nullptr, nullptr, nullptr, const_cast<double*>(lines), 0.0, 1.0);
    return in_trapezoid(m, *xp, *yp, *ix, *iy, *tol) ? int32_t{-1} : int32_t{0};
  });
}

QEL_EXPORT void FINDTRAPEZOID(const double* xp, const double* yp, int32_t* ix, int32_t* iy,
                              const int32_t* nx, const int32_t* ny, const double* colrange,
                              const double* rowrange, const double* nodes, double* lines,
                              const double* sinrot, const double* cosrot, double* tol) {
  qel::guarded_void([&] {
    find_trapezoid(trapezoid_mesh(*nx, *ny, colrange, rowrange, nodes, lines, *sinrot, *cosrot),
                   *xp, *yp, *ix, *iy, *tol);
  });
}

#define QEL_CELL_INTERPOLATION_ARGS                                                               \
  const int32_t *type, const int32_t *ipad, const double *xp, const double *yp, const double *zp, \
      const int32_t *nx, const int32_t *ny, const int32_t *nz, const double *xnode,               \
      const double *ynode, const double *znode, const double *xcell, const double *ycell,         \
      const double *zcell, const float *model, const void * /*topo*/, const int32_t *npadxl,      \
      const int32_t *npadxr, const int32_t *npadyl, const int32_t *npadyh, const int32_t *npadzt, \
      const int32_t *npadzb, int32_t *ix, int32_t *iy, int32_t *iz, float *value
#define QEL_CELL_INTERPOLATION_PASS                                                            \
  type, ipad, xp, yp, zp, nx, ny, nz, xnode, ynode, znode, xcell, ycell, zcell, model, npadxl, \
      npadxr, npadyl, npadyh, npadzt, npadzb, ix, iy, iz, value

QEL_EXPORT void BICUBIC_CELL_INTERPOLATION(QEL_CELL_INTERPOLATION_ARGS) {
  interpolate(bicubic_cell_interpolation, QEL_CELL_INTERPOLATION_PASS);
}

QEL_EXPORT void BILINEAR_CELL_INTERPOLATION(QEL_CELL_INTERPOLATION_ARGS) {
  interpolate(bilinear_cell_interpolation, QEL_CELL_INTERPOLATION_PASS);
}

QEL_EXPORT void BICUBIC_CELL_INTERPOLATION_OLD(QEL_CELL_INTERPOLATION_ARGS) {
  interpolate(bicubic_cell_interpolation_old, QEL_CELL_INTERPOLATION_PASS);
}

// Exported model-section routines: argument conversion around sections/model_section.
#include "common/abi.h"
#include "modelling/sections/model_section.h"
#include "qelmath/qel_sections.h"

using namespace qel::sections;

namespace {

struct GridArgs {
  double xorig, dx, ybot, ztop, dz;
};

void mod2grd(const int32_t* ncol, const int32_t* nrow, const GridArgs& ga, const int32_t* nx,
             const int32_t* ny, const int32_t* nz, const double* xnode, const double* ynode,
             const double* znode, const double* xcell, const double* ycell, const double* zcell,
             const float* model, const float* topo, const int32_t* mode, const int32_t* ibilin,
             const int32_t* itype, const int32_t* imethod, int32_t* ix, int32_t* iy,
             const int32_t* iz, const int32_t* npadxl, const int32_t* npadxr, const int32_t* npadyl,
             const int32_t* npadyh, const int32_t* npadzt, const int32_t* npadzb, const float* zref,
             const float* slice, const float* zbase, const float* thick, const int32_t* itrap,
             const double* colrange, const double* rowrange, const double* nodes, double* lines,
             const double* sinrot, const double* cosrot, double* tol, const double* origin,
             const double* rot, float* vmin, float* vmax, float* grid, const char* file,
             int32_t file_len, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    const SectionGrid g{*ncol, *nrow, ga.xorig, ga.dx, ga.ybot, ga.ztop, ga.dz};
    const BlockModel m = block_model_from(nx, ny, nz, xnode, ynode, znode, xcell, ycell, zcell,
                                          model, npadxl, npadxr, npadyl, npadyh, npadzt, npadzb);
    const bool deformed = *itrap == 1;
    SectionRequest req{*mode, *ibilin, *itype, *imethod, *ix,    *iy,
                       *iz,   *zref,   *slice, *zbase,   *thick, deformed};
    // The deformed mesh's tables are read only for a deformed mesh.
    const TrapezoidMesh trap{*nx,
                             *ny,
                             nodes,
                             lines,
                             colrange,
                             rowrange,
                             deformed ? *sinrot : 0.0,
                             deformed ? *cosrot : 1.0};
    double tol_value = deformed ? *tol : 0.0;
    const SectionPlane plane{origin, rot};
    const size_t cells = *ncol > 0 && *nrow > 0 ? static_cast<size_t>(*ncol) * *nrow : 0;
    // A rejected call changes none of these, so they go back as they came.
    SectionOutput out{qel::span_of(grid, cells), *vmin, *vmax};
    const std::optional<int32_t> result =
        model_section(g, m, topo, req, trap, tol_value, plane, out, qel::text_in(file, file_len));
    *ix = req.ix;
    *iy = req.iy;
    if (deformed) *tol = tol_value;
    *vmin = out.vmin;
    *vmax = out.vmax;
    if (result) *status = *result;
  });
}

}  // namespace

#define QEL_MOD2GRD_MESH_ARGS                                                                     \
  const int32_t *nx, const int32_t *ny, const int32_t *nz, const double *xnode,                   \
      const double *ynode, const double *znode, const void * /*spare2*/, const double *xcell,     \
      const double *ycell, const double *zcell, const float *model, const float *topo,            \
      const int32_t *mode, const int32_t *ibilin, const int32_t *itype, const int32_t *imethod,   \
      int32_t *ix, int32_t *iy, const int32_t *iz, const int32_t *npadxl, const int32_t *npadxr,  \
      const int32_t *npadyl, const int32_t *npadyh, const int32_t *npadzt, const int32_t *npadzb, \
      const float *zref, const void * /*spare3*/, const void * /*spare4*/, const float *slice,    \
      const void * /*spare5*/, const float *zbase, const float *thick, const int32_t *itrap,      \
      const double *colrange, const double *rowrange, const double *nodes, double *lines,         \
      const double *sinrot, const double *cosrot, double *tol, const double *origin,              \
      const double *rot, float *vmin, float *vmax, float *grid, const char *file,                 \
      int32_t file_len, int32_t *status
#define QEL_MOD2GRD_MESH_PASS                                                                      \
  nx, ny, nz, xnode, ynode, znode, xcell, ycell, zcell, model, topo, mode, ibilin, itype, imethod, \
      ix, iy, iz, npadxl, npadxr, npadyl, npadyh, npadzt, npadzb, zref, slice, zbase, thick,       \
      itrap, colrange, rowrange, nodes, lines, sinrot, cosrot, tol, origin, rot, vmin, vmax, grid, \
      file, file_len, status

QEL_EXPORT void MOD2GRD(const int32_t* ncol, const int32_t* nrow, const double* xorig,
                        const double* /*spare1*/, const double* dx, const double* ybot,
                        const double* ztop, const double* dz, QEL_MOD2GRD_MESH_ARGS) {
  mod2grd(ncol, nrow, {*xorig, *dx, *ybot, *ztop, *dz}, QEL_MOD2GRD_MESH_PASS);
}

QEL_EXPORT void MOD2GRDS(const int32_t* ncol, const int32_t* nrow, const float* xorig,
                         const float* /*spare1*/, const float* dx, const float* ybot,
                         const float* ztop, const float* dz, QEL_MOD2GRD_MESH_ARGS) {
  mod2grd(ncol, nrow, {*xorig, *dx, *ybot, *ztop, *dz}, QEL_MOD2GRD_MESH_PASS);
}

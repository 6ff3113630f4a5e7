// Exported gridding drivers: argument conversion only.
#include "common/abi.h"
#include "numerics/min_curvature/min_curvature_driver.h"
#include "numerics/triangulation/triangulate_driver.h"
#include "qelmath/qel_gridding.h"

namespace {

constexpr qel::FailureStatus kDriverFailure{-1001, -1};

}  // namespace

QEL_EXPORT void MINC8(const char* gridfile, int32_t gridfile_len, double* x0, double* y0,
                      double* dx, double* dy, int32_t* nx, int32_t* ny, float* radius,
                      const char* datafile, int32_t datafile_len, const int32_t* valcol,
                      const float* dummy, const int32_t* nval, const int32_t* xydouble,
                      const int32_t* transform, const int32_t* roworder, float* zmin, float* zmax,
                      const float* angle, int32_t* status) {
  qel::guarded(status, kDriverFailure, [&] {
    qel::minc::MincRequest r;
    r.grid_file = qel::text_in(gridfile, gridfile_len);
    r.x0 = *x0, r.y0 = *y0, r.dx = *dx, r.dy = *dy, r.nx = *nx, r.ny = *ny, r.radius = *radius;
    r.data_file = qel::text_in(datafile, datafile_len);
    r.valcol = *valcol, r.dummy = *dummy, r.nval = *nval, r.xy_double = *xydouble == 1;
    r.transform = *transform, r.roworder = *roworder, r.angle = *angle, r.sweeps = *status;
    const qel::minc::MincResult out = qel::minc::grid_min_curvature(r);
    *x0 = r.x0, *y0 = r.y0, *dx = r.dx, *dy = r.dy, *nx = r.nx, *ny = r.ny, *radius = r.radius;
    if (out.status == 0) *zmin = out.zmin, *zmax = out.zmax;
    *status = out.status;
  });
}

QEL_EXPORT void MINC(const char* gridfile, int32_t gridfile_len, const float* x0, const float* y0,
                     const float* dx, const float* dy, int32_t* nx, int32_t* ny, float* radius,
                     const char* datafile, int32_t datafile_len, const int32_t* valcol,
                     const float* dummy, const int32_t* nval, const int32_t* transform,
                     const int32_t* roworder, float* zmin, float* zmax, const float* angle,
                     int32_t* status) {
  qel::guarded(status, kDriverFailure, [&] {
    double x0d = *x0, y0d = *y0, dxd = *dx, dyd = *dy;
    const int32_t single = 0;
    MINC8(gridfile, gridfile_len, &x0d, &y0d, &dxd, &dyd, nx, ny, radius, datafile, datafile_len,
          valcol, dummy, nval, &single, transform, roworder, zmin, zmax, angle, status);
  });
}

QEL_EXPORT void TRIANGULATE8(const char* gridfile, int32_t gridfile_len, const double* x0,
                             const double* y0, const double* dx, const double* dy,
                             const int32_t* nx, const int32_t* ny, const float* blankdist,
                             const char* datafile, int32_t datafile_len, const int32_t* valcol,
                             const float* dummy, const int32_t* nval, const int32_t* xydouble,
                             const int32_t* transform, const int32_t* roworder, float* zmin,
                             float* zmax, int32_t* status) {
  qel::guarded(status, kDriverFailure, [&] {
    qel::TriangulateRequest r;
    r.grid_file = qel::text_in(gridfile, gridfile_len);
    r.x0 = *x0, r.y0 = *y0, r.dx = *dx, r.dy = *dy, r.nx = *nx, r.ny = *ny;
    r.blank_distance = *blankdist;
    r.data_file = qel::text_in(datafile, datafile_len);
    r.valcol = *valcol, r.dummy = *dummy, r.nval = *nval, r.xy_double = *xydouble == 1;
    r.transform = *transform, r.roworder = *roworder;
    const qel::TriangulateResult out = qel::grid_by_triangulation(r);
    if (out.status == 0) *zmin = out.zmin, *zmax = out.zmax;
    *status = out.status;
  });
}

QEL_EXPORT void TRIANGULATE(const char* gridfile, int32_t gridfile_len, const float* x0,
                            const float* y0, const float* dx, const float* dy, const int32_t* nx,
                            const int32_t* ny, const float* blankdist, const char* datafile,
                            int32_t datafile_len, const int32_t* valcol, const float* dummy,
                            const int32_t* nval, const int32_t* transform, const int32_t* roworder,
                            float* zmin, float* zmax, int32_t* status) {
  qel::guarded(status, kDriverFailure, [&] {
    const double x0d = *x0, y0d = *y0, dxd = *dx, dyd = *dy;
    const int32_t single = 0;
    TRIANGULATE8(gridfile, gridfile_len, &x0d, &y0d, &dxd, &dyd, nx, ny, blankdist, datafile,
                 datafile_len, valcol, dummy, nval, &single, transform, roworder, zmin, zmax,
                 status);
  });
}

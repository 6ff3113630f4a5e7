// Exported spline gridding: argument conversion only.
#include "common/abi.h"
#include "numerics/spline_grid/spline_grid.h"
#include "qelmath/qel_spline_gridding.h"

namespace {

constexpr qel::FailureStatus kDriverFailure{-1001, -1};

}  // namespace

QEL_EXPORT void SPLN2G8(const char* gridfile, int32_t gridfile_len, const double* x0,
                        const double* y0, const double* dx, const double* dy, const int32_t* nx,
                        const int32_t* ny, const float* blankdist, const char* datafile,
                        int32_t datafile_len, const int32_t* valcol, const float* dummy,
                        const int32_t* nval, const int32_t* xydouble, const int32_t* transform,
                        const int32_t* roworder, float* zmin, float* zmax, const float* angle,
                        double* dxo, double* dyo, int32_t* nxo, int32_t* nyo, float* reserved,
                        int32_t* maxsweep, float* relax, float* smooth, int32_t* status) {
  qel::guarded(status, kDriverFailure, [&] {
    qel::spline::SplineRequest r;
    r.grid_file = qel::text_in(gridfile, gridfile_len);
    r.data_file = qel::text_in(datafile, datafile_len);
    r.x0 = *x0, r.y0 = *y0, r.dx = *dx, r.dy = *dy, r.nx = *nx, r.ny = *ny;
    r.blank_distance = *blankdist;
    r.valcol = *valcol, r.dummy = *dummy, r.nval = *nval, r.xy_double = *xydouble == 1;
    r.transform = *transform, r.roworder = *roworder, r.angle = *angle;
    r.dxo = *dxo, r.dyo = *dyo, r.reserved = *reserved, r.max_sweeps = *maxsweep;
    r.relax = *relax, r.smooth = *smooth;
    const qel::spline::SplineResult out = qel::spline::grid_by_spline(r);
    *reserved = r.reserved, *maxsweep = r.max_sweeps, *relax = r.relax, *smooth = r.smooth;
    *dxo = r.dxo, *dyo = r.dyo;
    if (out.range_set) *zmin = out.zmin, *zmax = out.zmax;
    if (out.counts_set) *nxo = out.nxo, *nyo = out.nyo;
    *status = out.status;
  });
}

QEL_EXPORT void SPLN2G(const char* gridfile, int32_t gridfile_len, const float* x0, const float* y0,
                       const float* dx, const float* dy, const int32_t* nx, const int32_t* ny,
                       const float* blankdist, const char* datafile, int32_t datafile_len,
                       const int32_t* valcol, const float* dummy, const int32_t* nval,
                       const int32_t* transform, const int32_t* roworder, float* zmin, float* zmax,
                       const float* angle, const float* dxo, const float* dyo, int32_t* nxo,
                       int32_t* nyo, float* reserved, int32_t* maxsweep, float* relax,
                       float* smooth, int32_t* status) {
  qel::guarded(status, kDriverFailure, [&] {
    const double x0d = *x0, y0d = *y0, dxd = *dx, dyd = *dy;
    double dxod = *dxo, dyod = *dyo;
    const int32_t single = 0;
    SPLN2G8(gridfile, gridfile_len, &x0d, &y0d, &dxd, &dyd, nx, ny, blankdist, datafile,
            datafile_len, valcol, dummy, nval, &single, transform, roworder, zmin, zmax, angle,
            &dxod, &dyod, nxo, nyo, reserved, maxsweep, relax, smooth, status);
  });
}

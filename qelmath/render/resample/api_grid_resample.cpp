// Exported wrappers of grid clone, draping and rotation: argument conversion only.
#include <vector>

#include "common/abi.h"
#include "gridops/grid_clone.h"
#include "gridops/grid_rotate.h"
#include "qelmath/qel_gridresample.h"
#include "render/resample/grid_drape.h"

namespace {

std::vector<double> widened(const float* p, int32_t n) {
  std::vector<double> v(n > 0 ? static_cast<size_t>(n) : 0);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(p[i]);
  return v;
}

qel::OutputLattice lattice_of(double de, double dv, double x0, double y0, int32_t nx, int32_t ny,
                              int32_t kx) {
  return {de, dv, x0, y0, nx, ny, kx};
}

// The bilinear rotation with its reals in double (GEOROT) or single precision (GEOROTS,
// widened here).
template <typename Real>
void bilinear_rotation(const char* infile, int32_t infile_len, const char* outfile,
                       int32_t outfile_len, const Real* du, const Real* dvi, const Real* u1,
                       const Real* v1, const int32_t* nc, const int32_t* nr, const Real* de,
                       const Real* dv, const Real* x0, const Real* y0, const int32_t* nx,
                       const int32_t* ny, const float* theta, const Real* xc, const Real* yc,
                       const Real* u0, const Real* v0, const Real* su, const Real* sv,
                       const int32_t* kx, const float* zmin, const float* zmax, int32_t* status) {
  qel::guarded(status, {}, [&] {
    *status = qel::rotate_grid_bilinear(qel::text_in(infile, infile_len),
                                        qel::text_in(outfile, outfile_len), {*du, *dvi, *u1, *v1},
                                        *nc, *nr, lattice_of(*de, *dv, *x0, *y0, *nx, *ny, *kx),
                                        {*theta, *xc, *yc, *u0, *v0, *su, *sv}, *zmin, *zmax);
  });
}

}  // namespace

QEL_EXPORT void GEOCLONE(const char* infile, int32_t infile_len, const char* outfile,
                         int32_t outfile_len, const int32_t* option, int32_t* status) {
  qel::guarded(status, {}, [&] {
    *status = qel::clone_grid(qel::text_in(infile, infile_len), qel::text_in(outfile, outfile_len),
                              *option);
  });
}

QEL_EXPORT void GEODRAPE(const char* infile, int32_t infile_len, const char* outfile,
                         int32_t outfile_len, const int32_t* kx, const double* de, const double* dv,
                         const double* x0, const double* y0, const int32_t* ne, const int32_t* nv,
                         const int32_t* n, const double* px, const double* py, const double* xshift,
                         const double* yshift, int32_t* status) {
  qel::guarded(status, {}, [&] {
    const size_t count = *n > 0 ? static_cast<size_t>(*n) : 0;
    const qel::DrapeMesh mesh{*kx, *de, *dv, *x0, *y0, *ne, *nv};
    *status =
        qel::drape_grid(qel::text_in(infile, infile_len), qel::text_in(outfile, outfile_len), mesh,
                        qel::span_of(px, count), qel::span_of(py, count), *xshift, *yshift);
  });
}

QEL_EXPORT void GEODRAPES(const char* infile, int32_t infile_len, const char* outfile,
                          int32_t outfile_len, const int32_t* kx, const float* de, const float* dv,
                          const float* x0, const float* y0, const int32_t* ne, const int32_t* nv,
                          const int32_t* n, const float* px, const float* py, const float* xshift,
                          const float* yshift, int32_t* status) {
  qel::guarded(status, {}, [&] {
    const std::vector<double> dpx = widened(px, *n), dpy = widened(py, *n);
    const double dde = *de, ddv = *dv, dx0 = *x0, dy0 = *y0, dxs = *xshift, dys = *yshift;
    GEODRAPE(infile, infile_len, outfile, outfile_len, kx, &dde, &ddv, &dx0, &dy0, ne, nv, n,
             dpx.data(), dpy.data(), &dxs, &dys, status);
  });
}

QEL_EXPORT void GEOROTD(const char* infile, int32_t infile_len, const char* outfile,
                        int32_t outfile_len, const double* du, const double* dvi, const double* u1,
                        const double* v1, const int32_t* /*unused_nc*/,
                        const int32_t* /*unused_nr*/, const double* de, const double* dv,
                        const double* x0, const double* y0, const int32_t* nx, const int32_t* ny,
                        const float* theta, const double* xc, const double* yc, const double* u0,
                        const double* v0, const double* su, const double* sv, const int32_t* kx,
                        const int32_t* transform, const float* /*unused*/, const float* zmin,
                        const float* zmax, int32_t* status) {
  qel::guarded(status, {}, [&] {
    *status = qel::rotate_grid(qel::text_in(infile, infile_len), qel::text_in(outfile, outfile_len),
                               {*du, *dvi, *u1, *v1}, lattice_of(*de, *dv, *x0, *y0, *nx, *ny, *kx),
                               {*theta, *xc, *yc, *u0, *v0, *su, *sv}, *transform, *zmin, *zmax);
  });
}

QEL_EXPORT void GEOROT(const char* infile, int32_t infile_len, const char* outfile,
                       int32_t outfile_len, const double* du, const double* dvi, const double* u1,
                       const double* v1, const int32_t* nc, const int32_t* nr, const double* de,
                       const double* dv, const double* x0, const double* y0, const int32_t* nx,
                       const int32_t* ny, const float* theta, const double* xc, const double* yc,
                       const double* u0, const double* v0, const double* su, const double* sv,
                       const int32_t* kx, const float* /*unused*/, const float* zmin,
                       const float* zmax, int32_t* status) {
  bilinear_rotation(infile, infile_len, outfile, outfile_len, du, dvi, u1, v1, nc, nr, de, dv, x0,
                    y0, nx, ny, theta, xc, yc, u0, v0, su, sv, kx, zmin, zmax, status);
}

QEL_EXPORT void GEOROTS(const char* infile, int32_t infile_len, const char* outfile,
                        int32_t outfile_len, const float* du, const float* dvi, const float* u1,
                        const float* v1, const int32_t* nc, const int32_t* nr, const float* de,
                        const float* dv, const float* x0, const float* y0, const int32_t* nx,
                        const int32_t* ny, const float* theta, const float* xc, const float* yc,
                        const float* u0, const float* v0, const float* su, const float* sv,
                        const int32_t* kx, const float* /*unused*/, const float* zmin,
                        const float* zmax, int32_t* status) {
  bilinear_rotation(infile, infile_len, outfile, outfile_len, du, dvi, u1, v1, nc, nr, de, dv, x0,
                    y0, nx, ny, theta, xc, yc, u0, v0, su, sv, kx, zmin, zmax, status);
}

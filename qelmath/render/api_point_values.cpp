// Exported wrappers of the point-value routines: pointer arguments become spans, texts
// become names, and a refusal is written to ISTAT (which success leaves alone).
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/abi.h"
#include "common/grid_header.h"
#include "render/point_values/bicubic.h"
#include "gridops/cell_interpolation.h"
#include "render/point_values/grid_file_point_values.h"
#include "render/point_values/local_quadratic_values.h"
#include "qelmath/qel_gridops.h"
#include "qelmath/qel_gridstats.h"

namespace {

using qel::count_of;
using qel::dhdr_of;
using qel::ihdr_of;
using qel::span_of;

// A grid array of cols x rows values, empty when either count is below 1.
std::span<const float> cells_of(const float* p, int32_t cols, int32_t rows) {
  if (cols < 1 || rows < 1) return {};
  return span_of(p, static_cast<size_t>(cols) * static_cast<size_t>(rows));
}

std::vector<double> widened(const float* p, size_t n) {
  return p == nullptr ? std::vector<double>{} : std::vector<double>(p, p + n);
}

void refuse_on(int32_t status, int32_t* istat) {
  if (status != 0) *istat = status;
}

void bicubic_geo(int32_t mode, const char* file, int32_t file_len, const int32_t* ihdr,
                 const qel::Dhdr& d, int32_t nxa, int32_t nya, const float* grid, int32_t npts,
                 std::span<const double> x, std::span<const double> y, float* values,
                 int32_t* istat) {
  const size_t n = static_cast<size_t>(std::max(npts, 0));
  refuse_on(qel::bicubic_geo_interpolation(
                mode, qel::text_in(file, file_len), ihdr_of(ihdr), d, nxa, nya,
                mode != 0 ? cells_of(grid, nxa, nya) : std::span<const float>{}, x, y,
                span_of(values, n)),
            istat);
}

}  // namespace

QEL_EXPORT void GEO_CELL_INTERPOLATION(const int32_t* mode, const char* gridfile,
                                       int32_t gridfile_len, const int32_t* ihdr,
                                       const double* dhdr, const float* grid, int32_t* logtype,
                                       const int32_t* npts, const double* x, const double* y,
                                       float* values, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const qel::Ihdr h = ihdr_of(ihdr);
    const size_t n = count_of(*npts);
    refuse_on(
        qel::geo_cell_interpolation(
            *mode, qel::text_in(gridfile, gridfile_len), h, dhdr_of(dhdr),
            *mode != 0 ? cells_of(grid, h[qel::ih::NX], h[qel::ih::NY]) : std::span<const float>{},
            *logtype, *npts, span_of(x, n), span_of(y, n), span_of(values, n)),
        istat);
  });
}

QEL_EXPORT void BICUBIC_GRID_INTERPOLATION(const float* grid, const int32_t* ihdr,
                                           const double* dhdr, const int32_t* nxa,
                                           const int32_t* nya, const int32_t* npts, const double* x,
                                           const double* y, float* values, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const qel::Ihdr h = ihdr_of(ihdr);
    const size_t n = static_cast<size_t>(std::max(*npts, 0));
    refuse_on(qel::bicubic_grid_interpolation(cells_of(grid, h[qel::ih::NX], *nya), h,
                                              dhdr_of(dhdr), *nxa, *nya, span_of(x, n),
                                              span_of(y, n), span_of(values, n)),
              istat);
  });
}

QEL_EXPORT void BICUBIC_GRID_INTERPOLATIONS(const float* grid, const int32_t* ihdr,
                                            const float* shdr, const int32_t* nxa,
                                            const int32_t* nya, const int32_t* npts, const float* x,
                                            const float* y, float* values, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const qel::Ihdr h = ihdr_of(ihdr);
    const size_t n = static_cast<size_t>(std::max(*npts, 0));
    const std::vector<double> xd = widened(x, n), yd = widened(y, n);
    refuse_on(
        qel::bicubic_grid_interpolation(cells_of(grid, h[qel::ih::NX], *nya), h, dhdr_of(shdr),
                                        *nxa, *nya, xd, yd, span_of(values, n)),
        istat);
  });
}

QEL_EXPORT void BICUBIC_GRID_INTERPOLATIOND(const float* grid, const int32_t* ihdr,
                                            const double* dhdr, const int32_t* npts,
                                            const double* x, const double* y, float* values,
                                            int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const qel::Ihdr h = ihdr_of(ihdr);
    const size_t n = static_cast<size_t>(std::max(*npts, 0));
    refuse_on(qel::bicubic_grid_interpolation_d(cells_of(grid, h[qel::ih::NX], h[qel::ih::NY]), h,
                                                dhdr_of(dhdr), span_of(x, n), span_of(y, n),
                                                span_of(values, n)),
              istat);
  });
}

QEL_EXPORT void BICUBIC_GEO_INTERPOLATION(const int32_t* mode, const char* gridfile,
                                          int32_t gridfile_len, const int32_t* ihdr,
                                          const double* dhdr, const int32_t* nxa,
                                          const int32_t* nya, const float* grid,
                                          const int32_t* npts, const double* x, const double* y,
                                          float* values, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const size_t n = static_cast<size_t>(std::max(*npts, 0));
    bicubic_geo(*mode, gridfile, gridfile_len, ihdr, dhdr_of(dhdr), *nxa, *nya, grid, *npts,
                span_of(x, n), span_of(y, n), values, istat);
  });
}

QEL_EXPORT void BICUBIC_GEO_INTERPOLATIONS(const int32_t* mode, const char* gridfile,
                                           int32_t gridfile_len, const int32_t* ihdr,
                                           const float* shdr, const int32_t* nxa,
                                           const int32_t* nya, const float* grid,
                                           const int32_t* npts, const float* x, const float* y,
                                           float* values, int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const size_t n = static_cast<size_t>(std::max(*npts, 0));
    const std::vector<double> xd = widened(x, n), yd = widened(y, n);
    bicubic_geo(*mode, gridfile, gridfile_len, ihdr, dhdr_of(shdr), *nxa, *nya, grid, *npts, xd, yd,
                values, istat);
  });
}

namespace {

void geoval(const float* grid, const int32_t* ihdr, const qel::Dhdr& d, int32_t npts,
            const double* x, const double* y, float* values, int32_t* istat) {
  const qel::Ihdr h = ihdr_of(ihdr);
  const size_t n = count_of(npts);
  *istat = qel::geoval(cells_of(grid, h[qel::ih::NX], h[qel::ih::NY]), h, d, npts, span_of(x, n),
                       span_of(y, n), span_of(values, n));
}

void xgrdval(int32_t mode, const char* file, int32_t file_len, const int32_t* ihdr,
             const qel::Dhdr& d, const float* grid, int32_t npts, std::span<const double> x,
             std::span<const double> y, float* values, int32_t* istat,
             qel::GridFilePointOptions options) {
  const qel::Ihdr h = ihdr_of(ihdr);
  const size_t n = count_of(npts);
  const int32_t status = qel::grid_file_point_values(
      mode, qel::text_in(file, file_len), h, d,
      mode != 0 ? cells_of(grid, h[qel::ih::NX_OUT], h[qel::ih::NY_OUT]) : std::span<const float>{},
      npts, x, y, span_of(values, n), options);
  *istat = status;
}

}  // namespace

QEL_EXPORT void GEOVAL(const float* grid, const int32_t* ihdr, const double* dhdr,
                       const int32_t* npts, const double* x, const double* y, float* values,
                       int32_t* istat) {
  qel::guarded(istat, {-1, -1},
               [&] { geoval(grid, ihdr, dhdr_of(dhdr), *npts, x, y, values, istat); });
}

QEL_EXPORT void GEOVALS(const float* grid, const int32_t* ihdr, const float* shdr,
                        const int32_t* npts, const double* x, const double* y, float* values,
                        int32_t* istat) {
  qel::guarded(istat, {-1, -1},
               [&] { geoval(grid, ihdr, dhdr_of(shdr), *npts, x, y, values, istat); });
}

QEL_EXPORT void XGRDVALD(const int32_t* mode, const char* gridfile, int32_t gridfile_len,
                         const int32_t* ihdr, const double* dhdr, const float* grid,
                         const int32_t* npts, const double* x, const double* y, float* values,
                         int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const size_t n = count_of(*npts);
    xgrdval(*mode, gridfile, gridfile_len, ihdr, dhdr_of(dhdr), grid, *npts, span_of(x, n),
            span_of(y, n), values, istat, {});
  });
}

QEL_EXPORT void XGRDVAL(const int32_t* mode, const char* gridfile, int32_t gridfile_len,
                        const int32_t* ihdr, const float* shdr, const float* grid,
                        const int32_t* npts, const float* x, const float* y, float* values,
                        int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const size_t n = count_of(*npts);
    const std::vector<double> xd = widened(x, n), yd = widened(y, n);
    xgrdval(*mode, gridfile, gridfile_len, ihdr, dhdr_of(shdr), grid, *npts, xd, yd, values, istat,
            {.single_cells = true, .name_required = true});
  });
}

QEL_EXPORT void XGRDVALDS(const int32_t* mode, const char* gridfile, int32_t gridfile_len,
                          const int32_t* ihdr, const float* shdr, const float* grid,
                          const int32_t* npts, const double* x, const double* y, float* values,
                          int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    const qel::Dhdr d = dhdr_of(shdr);
    GRDVALD(mode, gridfile, gridfile_len, ihdr, d.data(), grid, npts, x, y, values, istat);
  });
}

// Exported wrappers of the grid writers and their single-precision forms.
#include "common/abi.h"
#include "gridio/grid_writers.h"
#include "qelmath/qel_gridfile.h"

namespace {

template <typename T>
std::span<const T> cells_of(const T* p, int32_t ne, int32_t nv) {
  if (p == nullptr || ne < 1 || nv < 1) return {};
  return {p, static_cast<size_t>(ne) * static_cast<size_t>(nv)};
}

void geoout(const char* file, int32_t file_len, int32_t mode, int32_t ne, int32_t nv,
            const float* values, int32_t kx, double x0, double y0, double de, double dv,
            float dummy, int32_t transform, float* zmin, float* zmax, int32_t* status) {
  const qel::GridPlacement g{ne, nv, x0, y0, de, dv};
  qel::ValueRange range;
  // With the constant source the constant arrives in ZMIN.
  *status = qel::write_real_grid(qel::text_in(file, file_len), mode, cells_of(values, ne, nv), g,
                                 kx, dummy, transform, *zmin, range);
  *zmin = range.zmin;
  *zmax = range.zmax;
}

void geoouti2(const char* file, int32_t file_len, int32_t mode, int32_t layout, int32_t ne,
              int32_t nv, const int16_t* rows, const int16_t* columns, int32_t offset, double x0,
              double y0, double de, double dv, int16_t dummy, int32_t transform, float* zmin,
              float* zmax, int32_t* status) {
  const qel::GridPlacement g{ne, nv, x0, y0, de, dv};
  qel::ValueRange range;
  *status =
      qel::write_short_grid(qel::text_in(file, file_len), mode, layout, cells_of(rows, ne, nv),
                            cells_of(columns, ne, nv), offset, g, dummy, transform, range);
  *zmin = range.zmin;
  *zmax = range.zmax;
}

}  // namespace

QEL_EXPORT void GEOOUT(const char* file, int32_t file_len, const int32_t* mode, const int32_t* ne,
                       const int32_t* nv, const float* values, const int32_t* kx, const double* x0,
                       const double* y0, const double* de, const double* dv, const float* dummy,
                       const int32_t* transform, float* zmin, float* zmax, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    geoout(file, file_len, *mode, *ne, *nv, values, *kx, *x0, *y0, *de, *dv, *dummy, *transform,
           zmin, zmax, status);
  });
}

QEL_EXPORT void GEOOUTS(const char* file, int32_t file_len, const int32_t* mode, const int32_t* ne,
                        const int32_t* nv, const float* values, const int32_t* kx, const float* x0,
                        const float* y0, const float* de, const float* dv, const float* dummy,
                        const int32_t* transform, float* zmin, float* zmax, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    geoout(file, file_len, *mode, *ne, *nv, values, *kx, *x0, *y0, *de, *dv, *dummy, *transform,
           zmin, zmax, status);
  });
}

QEL_EXPORT void GEOOUTI2(const char* file, int32_t file_len, const int32_t* mode,
                         const int32_t* layout, const int32_t* ne, const int32_t* nv,
                         const int16_t* rows, const int16_t* columns, const int32_t* offset,
                         const double* x0, const double* y0, const double* de, const double* dv,
                         const int16_t* dummy, const int32_t* transform, float* zmin, float* zmax,
                         int32_t* status) {
  qel::guarded(status, {qel::ALLOCATION_FAILED, -1}, [&] {
    geoouti2(file, file_len, *mode, *layout, *ne, *nv, rows, columns, *offset, *x0, *y0, *de, *dv,
             *dummy, *transform, zmin, zmax, status);
  });
}

QEL_EXPORT void GEOOUTI2S(const char* file, int32_t file_len, const int32_t* mode,
                          const int32_t* layout, const int32_t* ne, const int32_t* nv,
                          const int16_t* rows, const int16_t* columns, const int32_t* offset,
                          const float* x0, const float* y0, const float* de, const float* dv,
                          const int16_t* dummy, const int32_t* transform, float* zmin, float* zmax,
                          int32_t* status) {
  qel::guarded(status, {qel::ALLOCATION_FAILED, -1}, [&] {
    geoouti2(file, file_len, *mode, *layout, *ne, *nv, rows, columns, *offset, *x0, *y0, *de, *dv,
             *dummy, *transform, zmin, zmax, status);
  });
}

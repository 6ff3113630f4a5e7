// Exported Euler deconvolution of grids in memory: argument conversion only.
#include "common/abi.h"
#include "qelmath/qel_euler.h"
#include "transforms/euler/euler_grids.h"

namespace {

qel::transforms::EulerGridsRequest request_of(const char* name, int32_t name_len, int32_t w,
                                              int32_t step, double x1, double y1, double dx,
                                              double dy, int32_t nx, int32_t ny, const float* grids,
                                              float n, float top, float bottom, float background,
                                              float misfit, float height) {
  qel::transforms::EulerGridsRequest q;
  q.solutions = qel::text_in(name, name_len);
  q.w = w;
  q.step = step;
  q.x1 = x1;
  q.y1 = y1;
  q.dx = dx;
  q.dy = dy;
  q.nx = nx;
  q.ny = ny;
  q.grids = grids;
  q.params.N = n;
  q.params.top = top;
  q.params.bottom = bottom;
  q.params.B = background;
  q.params.M = misfit;
  q.params.h = height;
  return q;
}

}  // namespace

QEL_EXPORT void EULER_DECOND(const char* name, int32_t name_len, int32_t* solutions,
                             const int32_t* w, const int32_t* step, const double* x1,
                             const double* /*xend*/, const double* y1, const double* /*yend*/,
                             const double* dx, const double* dy, const int32_t* nx,
                             const int32_t* ny, const float* grids, const float* n,
                             const float* top, const float* bottom, const float* background,
                             const float* misfit, const float* height, int32_t* status) {
  qel::guarded(status, {qel::ALLOCATION_FAILED, qel::transforms::kEulerFileFailed}, [&] {
    *status = qel::transforms::euler_decon_grids(
        request_of(name, name_len, *w, *step, *x1, *y1, *dx, *dy, *nx, *ny, grids, *n, *top,
                   *bottom, *background, *misfit, *height),
        *solutions);
  });
}

QEL_EXPORT void EULER_DECON(const char* name, int32_t name_len, int32_t* solutions,
                            const int32_t* w, const int32_t* step, const float* x1,
                            const float* /*xend*/, const float* y1, const float* /*yend*/,
                            const float* dx, const float* dy, const int32_t* nx, const int32_t* ny,
                            const float* grids, const float* n, const float* top,
                            const float* bottom, const float* background, const float* misfit,
                            const float* height, int32_t* status) {
  qel::guarded(status, {qel::ALLOCATION_FAILED, qel::transforms::kEulerFileFailed}, [&] {
    const double x = *x1, y = *y1, cx = *dx, cy = *dy;
    EULER_DECOND(name, name_len, solutions, w, step, &x, &x, &y, &y, &cx, &cy, nx, ny, grids, n,
                 top, bottom, background, misfit, height, status);
  });
}

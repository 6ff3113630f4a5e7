// Exported wrappers of grid detrending: argument conversion only.
#include "common/abi.h"
#include "gridproc/detrend/grid_detrend.h"
#include "qelmath/qel_detrend.h"

namespace {

// The caller's mean and coefficients go in so that a failure that sets nothing hands
// them back unchanged.
qel::DetrendResult caller_result(const float* mean, const float* a0, const float* ax,
                                 const float* ay) {
  return {*mean, {*a0, *ax, *ay}};
}

void hand_back(const qel::DetrendResult& r, float* mean, float* a0, float* ax, float* ay) {
  *mean = r.mean;
  *a0 = r.plane.a0;
  *ax = r.plane.ax;
  *ay = r.plane.ay;
}

}  // namespace

QEL_EXPORT void GRID_DETREND_PLANE(const int32_t* option, const char* grid, int32_t grid_len,
                                   const char* output, int32_t output_len, float* mean, float* a0,
                                   float* ax, float* ay, int32_t* status) {
  qel::guarded(status, {}, [&] {
    qel::DetrendResult r = caller_result(mean, a0, ax, ay);
    *status = qel::detrend_grid_plane(*option, qel::text_in(grid, grid_len),
                                      qel::text_in(output, output_len), r);
    hand_back(r, mean, a0, ax, ay);
  });
}

QEL_EXPORT void GRID_DETREND(const char* grid, int32_t grid_len, const char* output,
                             int32_t output_len, float* mean, float* a0, float* ax, float* ay,
                             int32_t* status) {
  qel::guarded(status, {}, [&] {
    const int32_t option = qel::FIT_ROW_COLUMN_ENDS;
    GRID_DETREND_PLANE(&option, grid, grid_len, output, output_len, mean, a0, ax, ay, status);
  });
}

QEL_EXPORT void GRID_DETREND_OLD(const char* grid, int32_t grid_len, const char* output,
                                 int32_t output_len, float* mean, float* a0, float* ax, float* ay,
                                 int32_t* status) {
  qel::guarded(status, {}, [&] {
    qel::DetrendResult r = caller_result(mean, a0, ax, ay);
    *status =
        qel::detrend_grid_old(qel::text_in(grid, grid_len), qel::text_in(output, output_len), r);
    hand_back(r, mean, a0, ax, ay);
  });
}

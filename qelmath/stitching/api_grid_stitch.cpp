// Exported wrapper of the grid stitch: argument conversion only.
#include <algorithm>

#include "common/abi.h"
#include "qelmath/qel_gridstitch.h"
#include "stitching/grid_stitch.h"

QEL_EXPORT void GRIDSTITCH(const char* base, int32_t base_len, const char* grid1, int32_t grid1_len,
                           const int32_t* ihdr1, const double* dhdr1, const char* grid2,
                           int32_t grid2_len, const int32_t* ihdr2, const double* dhdr2,
                           const float* smooth, const int32_t* mode, const float* feather,
                           const float* margin, int32_t* n, double* x, double* y,
                           const char* outfile, int32_t outfile_len, const double* x0,
                           const double* x1, const double* dx, const int32_t* nx, const double* y0,
                           const double* y1, const double* dy, const int32_t* ny, int32_t* status) {
  qel::guarded(status, {}, [&] {
    qel::stitch::StitchRequest q;
    q.base = qel::text_in(base, base_len);
    q.grid1 = {qel::text_in(grid1, grid1_len), qel::ihdr_of(ihdr1), qel::dhdr_of(dhdr1)};
    q.grid2 = {qel::text_in(grid2, grid2_len), qel::ihdr_of(ihdr2), qel::dhdr_of(dhdr2)};
    q.smoothing = *smooth;
    q.mode = *mode;
    q.feather = *feather;
    q.margin = *margin;
    const size_t count = *n > 0 ? static_cast<size_t>(*n) : 0;
    q.x.assign(x, x + count);
    q.y.assign(y, y + count);
    q.output = qel::text_in(outfile, outfile_len);
    q.mesh = {*x0, *x1, *dx, *nx, *y0, *y1, *dy, *ny};
    *status = qel::stitch::stitch_grids(q);
    // A closed line has gained a point, which the caller's arrays have room for.
    if (q.x.size() > count) {
      x[count] = q.x[count];
      y[count] = q.y[count];
      *n = static_cast<int32_t>(count + 1);
    }
  });
}

// Exported boundary outlines: argument conversion only.
#include "common/abi.h"
#include "common/byte_file.h"
#include "gridproc/boundary/grid_boundary.h"
#include "qelmath/qel_gridboundary.h"

QEL_EXPORT void GENERATE_GRID_BOUNDARY_FROM_DATA(
    const char* dxffile, int32_t dxffile_len, const double* x0, const double* y0, const double* dx,
    const double* dy, const int32_t* nx, const int32_t* ny, const float* radius,
    const char* datafile, int32_t datafile_len, const int32_t* channel, const float* dummy,
    const int32_t* nvalues, const int32_t* /*datatype*/, int32_t* count, int32_t* status) {
  qel::guarded(status, {qel::ALLOCATION_FAILED, -1}, [&] {
    qel::gridproc::PointOutlineRequest q;
    q.dxf = qel::to_path(qel::text_in(dxffile, dxffile_len));
    q.points = qel::to_path(qel::text_in(datafile, datafile_len));
    q.x0 = *x0;
    q.y0 = *y0;
    q.dx = *dx;
    q.dy = *dy;
    q.nx = *nx;
    q.ny = *ny;
    q.radius = *radius;
    q.channel = *channel;
    q.dummy = *dummy;
    q.nvalues = *nvalues;
    *status = qel::gridproc::grid_boundary_from_data(q, *count);
  });
}

QEL_EXPORT void GENERATE_GRID_BOUNDARY_FROM_GRID(const char* gridfile, int32_t gridfile_len,
                                                 const char* dxffile, int32_t dxffile_len,
                                                 const int32_t* inner, int32_t* count,
                                                 int32_t* status) {
  qel::guarded(status, {qel::ALLOCATION_FAILED, -1}, [&] {
    *status = qel::gridproc::grid_boundary_from_grid(
        qel::to_path(qel::text_in(gridfile, gridfile_len)),
        qel::to_path(qel::text_in(dxffile, dxffile_len)), *inner, *count);
  });
}

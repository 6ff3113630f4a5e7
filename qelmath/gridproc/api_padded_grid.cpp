// Exported padded work grid and window writer of the transforms: argument conversion only.
#include "common/abi.h"
#include "common/byte_file.h"
#include "gridproc/extension/grid_array_output.h"
#include "gridproc/extension/padded_grid.h"
#include "qelmath/qel_transform_grids.h"

QEL_EXPORT void MAKE_PADDED_GRID(const char* infile, int32_t infile_len, const int32_t* tmode,
                                 const int32_t* padding, const int32_t* px, const int32_t* py,
                                 const int32_t* nxp, const int32_t* nyp, const char* padfile,
                                 int32_t padfile_len, float* zmin, float* zmax,
                                 const float* average, const int32_t* extmode,
                                 const int32_t* /*detrend*/, const float* c0, const float* cx,
                                 const float* cy, int32_t* status) {
  using namespace qel::gridproc;
  qel::guarded(status, {PADDED_NO_MEMORY, PADDED_FILE_FAILED}, [&] {
    PaddedGridRequest q;
    q.input = qel::text_in(infile, infile_len);
    q.output = qel::to_path(qel::text_in(padfile, padfile_len));
    q.transform_mode = *tmode;
    q.padding = *padding;
    q.px = *px;
    q.py = *py;
    q.nxp = *nxp;
    q.nyp = *nyp;
    q.average = *average;
    q.extension_mode = *extmode;
    q.c0 = *c0;
    q.cx = *cx;
    q.cy = *cy;
    const PaddedGridResult r = make_padded_grid(q);
    *status = r.status;
    if (r.status == 0) {
      *zmin = r.zmin;
      *zmax = r.zmax;
    }
  });
}

QEL_EXPORT void WRITE_GRID_ARRAY(const char* outfile, int32_t outfile_len, const int32_t* inunit,
                                 const int32_t* code, const int32_t* holes, const int32_t* mode,
                                 const int32_t* kx, const int32_t* extmode, const double* xylim,
                                 const double* dx, const double* dy, const float* dummy,
                                 const int32_t* workunit, const int32_t* nx, const int32_t* ny,
                                 const int32_t* nxp, const int32_t* nyp, const int32_t* px,
                                 const int32_t* py, const float* c0, const float* cx,
                                 const float* cy, float* zmin, float* zmax) {
  using namespace qel::gridproc;
  qel::guarded_void([&] {
    const GridArrayResult none;
    *zmin = none.zmin;
    *zmax = none.zmax;
    qel::ByteFile* input = qel::UnitTable::instance().get(*inunit);
    qel::ByteFile* work = qel::UnitTable::instance().get(*workunit);
    if (input == nullptr || work == nullptr) return;
    GridArrayRequest q;
    q.output = qel::to_path(qel::text_in(outfile, outfile_len));
    q.filter_code = *code;
    q.hole_option = *holes;
    q.write_mode = *mode;
    q.sense = *kx;
    q.extension_mode = *extmode;
    q.x0 = xylim[0];
    q.y0 = xylim[2];
    q.dx = *dx;
    q.dy = *dy;
    q.dummy = *dummy;
    q.nx = *nx;
    q.ny = *ny;
    q.nxp = *nxp;
    q.nyp = *nyp;
    q.px = *px;
    q.py = *py;
    q.c0 = *c0;
    q.cx = *cx;
    q.cy = *cy;
    const GridArrayResult r = write_grid_array(*input, *work, q);
    *zmin = r.zmin;
    *zmax = r.zmax;
  });
}

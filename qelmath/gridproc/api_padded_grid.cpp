// Exported padded work grid of the transforms: argument conversion only.
#include "common/abi.h"
#include "common/byte_file.h"
#include "gridproc/padded_grid.h"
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

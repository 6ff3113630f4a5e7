// Exported grid extension: argument conversion only.
#include "common/abi.h"
#include "common/byte_file.h"
#include "gridproc/extension/extension_args.h"
#include "gridproc/extension/grid_extension.h"
#include "qelmath/qel_gridproc.h"

QEL_EXPORT void GRDEXT(const int32_t* iunit, const int32_t* kx, const int32_t* ne,
                       const int32_t* nv, const double* xylim, const double* de, const double* dv,
                       const float* /*dummy*/, const int32_t* npass, const int32_t* nex,
                       const int32_t* nvx, const int32_t* offx, const int32_t* offy,
                       const char* outname, int32_t outname_len, float* zmin, float* zmax,
                       float* zfill, const int32_t* mode, int32_t* nfill, int32_t* istat) {
  qel::guarded(istat, {qel::ALLOCATION_FAILED, qel::gridproc::EXTEND_FILE_FAILED}, [&] {
    qel::ByteFile* input = qel::UnitTable::instance().get(*iunit);
    if (input == nullptr) {
      *istat = qel::gridproc::EXTEND_FILE_FAILED;
      return;
    }
    const auto request = qel::gridproc::extension_request(
        kx, ne, nv, xylim, de, dv, npass, nex, nvx, offx, offy, outname, outname_len, mode);
    const auto result = qel::gridproc::extend_grid(*input, request, *zfill);
    *istat = result.status;
    if (result.status == 0 || result.status == qel::gridproc::EXTEND_NO_VALID_CELL) {
      *zmin = result.zmin;
      *zmax = result.zmax;
    }
    if (result.status == 0) *nfill += result.filled;
  });
}

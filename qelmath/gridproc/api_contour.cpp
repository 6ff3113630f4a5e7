// Exported contouring: argument conversion only.
#include "common/abi.h"
#include "gridproc/contours/contour_grid.h"
#include "qelmath/qel_contour.h"

namespace {
int32_t contour(const char* gridname, int32_t gridname_len, const int32_t* ihdr,
                const qel::Dhdr& dhdr, const char* outname, int32_t outname_len,
                const int32_t* nlevels, const float* levels) {
  return qel::guarded_value(qel::gridproc::CONTOUR_FILE_FAILED, [&] {
    const size_t n = *nlevels > 0 ? static_cast<size_t>(*nlevels) : 0;
    return qel::gridproc::contour_grid(qel::text_in(gridname, gridname_len), qel::ihdr_of(ihdr),
                                       dhdr, qel::text_in(outname, outname_len),
                                       qel::span_of(levels, n));
  });
}
}  // namespace

QEL_EXPORT int32_t CONTGRID(const char* gridname, int32_t gridname_len, const int32_t* ihdr,
                            const double* dhdr, const char* outname, int32_t outname_len,
                            const int32_t* nlevels, const float* levels) {
  return contour(gridname, gridname_len, ihdr, qel::dhdr_of(dhdr), outname, outname_len, nlevels,
                 levels);
}

QEL_EXPORT int32_t CONTGRIDS(const char* gridname, int32_t gridname_len, const int32_t* ihdr,
                             const float* shdr, const char* outname, int32_t outname_len,
                             const int32_t* nlevels, const float* levels) {
  return contour(gridname, gridname_len, ihdr, qel::dhdr_of(shdr), outname, outname_len, nlevels,
                 levels);
}

// Exported shading-derivative file writers.
#include "common/abi.h"
#include "common/grid_header.h"
#include "qelmath/qel_colour.h"
#include "render/shading_derivatives.h"

QEL_EXPORT void GRDDRV(const char* infile, int32_t infile_len, const int32_t* ihdr,
                       const double* dhdr, const char* outfile, int32_t outfile_len,
                       int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::grddrv(qel::text_in(infile, infile_len), qel::ihdr_of(ihdr),
                                 qel::dhdr_of(dhdr), qel::text_in(outfile, outfile_len));
  });
}

QEL_EXPORT void GRDDRVS(const char* infile, int32_t infile_len, const int32_t* ihdr,
                        const float* shdr, const char* outfile, int32_t outfile_len,
                        int32_t* istat) {
  qel::guarded(istat, {-1, -1}, [&] {
    *istat = qel::render::grddrv(qel::text_in(infile, infile_len), qel::ihdr_of(ihdr),
                                 qel::dhdr_of(shdr), qel::text_in(outfile, outfile_len));
  });
}

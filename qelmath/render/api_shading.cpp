// Exported shading-derivative file writers.
#include <algorithm>

#include "common/abi.h"
#include "qelmath/qel_colour.h"
#include "render/shading_derivatives.h"

QEL_EXPORT void GRDDRV(const char* infile, int32_t infile_len, const int32_t* ihdr,
                       const double* dhdr, const char* outfile, int32_t outfile_len,
                       int32_t* istat) {
  qel::Ihdr ih;
  qel::Dhdr dh;
  std::copy(ihdr, ihdr + ih.size(), ih.begin());
  std::copy(dhdr, dhdr + dh.size(), dh.begin());
  *istat = qel::render::grddrv(qel::text_in(infile, infile_len), ih, dh,
                               qel::text_in(outfile, outfile_len));
}

QEL_EXPORT void GRDDRVS(const char* infile, int32_t infile_len, const int32_t* ihdr,
                        const float* shdr, const char* outfile, int32_t outfile_len,
                        int32_t* istat) {
  qel::Ihdr ih;
  qel::Dhdr dh;
  std::copy(ihdr, ihdr + ih.size(), ih.begin());
  std::copy(shdr, shdr + dh.size(), dh.begin());
  *istat = qel::render::grddrv(qel::text_in(infile, infile_len), ih, dh,
                               qel::text_in(outfile, outfile_len));
}

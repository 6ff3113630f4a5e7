// The argument conversion the exported grid extensions share.
#pragma once

#include <cstdint>

#include "common/abi.h"
#include "common/byte_file.h"
#include "gridproc/extension/grid_extension.h"

namespace qel::gridproc {

inline ExtensionRequest extension_request(const int32_t* kx, const int32_t* ne, const int32_t* nv,
                                          const double* xylim, const double* de, const double* dv,
                                          const int32_t* npass, const int32_t* nex,
                                          const int32_t* nvx, const int32_t* offx,
                                          const int32_t* offy, const char* outname,
                                          int32_t outname_len, const int32_t* mode) {
  ExtensionRequest request;
  request.kx = *kx;
  request.ne = *ne;
  request.nv = *nv;
  request.x_west = xylim[0];
  request.y_south = xylim[2];
  request.de = *de;
  request.dv = *dv;
  request.npass = *npass;
  request.nex = *nex;
  request.nvx = *nvx;
  request.offx = *offx;
  request.offy = *offy;
  request.mode = *mode;
  request.output = to_path(text_in(outname, outname_len));
  return request;
}

}  // namespace qel::gridproc

#include "transforms/transform_sizes.h"

namespace qel::transforms {

int32_t fft_length(int32_t n) {
  int64_t length = 2;
  while (length < n && length < (int64_t{1} << 30)) length *= 2;
  return static_cast<int32_t>(length);
}

TransformSizes transform_sizes(int32_t nx, int32_t ny, int32_t padding) {
  TransformSizes s;
  s.nx = nx;
  s.ny = ny;
  const int64_t offset = 3 * int64_t{padding} + 1;
  const int64_t nxp = nx + 2 * offset, nyp = ny + 2 * offset;
  if (offset > (int64_t{1} << 29) || nxp > (int64_t{1} << 30) || nyp > (int64_t{1} << 30))
    return s;  // nxp, nyp stay 0: not supported
  s.px = s.py = static_cast<int32_t>(offset);
  s.nxp = static_cast<int32_t>(nxp);
  s.nyp = static_cast<int32_t>(nyp);
  s.nn1 = fft_length(s.nxp);
  s.nn2 = fft_length(s.nyp);
  s.qx = (s.nn1 - s.nxp) / 2;
  s.qy = (s.nn2 - s.nyp) / 2;
  s.ox = s.px + s.qx;
  s.oy = s.py + s.qy;
  s.reals = 2 * int64_t{s.nn1} * s.nn2;
  return s;
}

bool sizes_supported(const TransformSizes& s) {
  return s.nx > 0 && s.ny > 0 && s.nxp > 0 && s.nyp > 0 && s.nn1 >= s.nxp && s.nn2 >= s.nyp;
}

}  // namespace qel::transforms

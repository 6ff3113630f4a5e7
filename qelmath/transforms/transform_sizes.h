// Sizes of a transform run: the input inside the padded grid, and the padded grid inside
// the power-of-two transform array.
#pragma once

#include <cstdint>

namespace qel::transforms {

// The smallest power of two not below n, and at least 2.
int32_t fft_length(int32_t n);

struct TransformSizes {
  int32_t nx = 0, ny = 0;    // input
  int32_t px = 0, py = 0;    // input offsets in the padded grid: 3E + 1
  int32_t nxp = 0, nyp = 0;  // padded grid
  int32_t nn1 = 0, nn2 = 0;  // transform array (complex values)
  int32_t qx = 0, qy = 0;    // padded grid offsets in the transform array
  int32_t ox = 0, oy = 0;    // input offsets in the transform array
  int64_t reals = 0;         // 2 * nn1 * nn2
};

TransformSizes transform_sizes(int32_t nx, int32_t ny, int32_t padding);

// Whether the padded grid and its transform are within the sizes the library handles.
bool sizes_supported(const TransformSizes& s);

}  // namespace qel::transforms

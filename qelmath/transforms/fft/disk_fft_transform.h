// The disk transform mode: the padded work grid placed in the transform array as the
// in-memory mode places it, streamed through the out-of-core FFT, filtered column by
// column, transformed back and written into the work grid again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/byte_file.h"
#include "transforms/fft/disk_fft.h"
#include "transforms/transform_sizes.h"

namespace qel::transforms {

// Whether the filter code, with its options, has an operator on disk.
bool disk_operator_code(int32_t code, const std::array<int32_t, 3>& iparams,
                        const std::array<float, 8>& rparams);

// The operator of `code` applied to the transposed transform at positions 3 and 4
// (columns of l2 values), written to positions 1 and 2; the coefficients are divided by
// l1 x l2. Writes the spectrum file when the filter parameters ask for it. `column` holds
// at least 2 x l2 floats.
int32_t DISK_FFT_OPERATORS(DiskFftFiles& files, int32_t l1, int32_t l2, int32_t code,
                           float* column);

// Each row of the work grid (rows in stored order after a 512-byte header) replaced by
// the squared horizontal gradient; the border rows and columns are 0.
bool HORIZONTAL_GRADIENT_SQUARED(int32_t nx, int32_t ny, double dx, double dy, ByteFile& work);

struct DiskTransformRequest {
  ByteFile* work = nullptr;  // the padded work grid, open for update
  TransformSizes sizes;
  int32_t sense = 1;  // of the work grid's rows
  int32_t extension_mode = 0;
  float average = 0.0f;  // around the padded grid in extension mode 2
  double dx = 0, dy = 0;
  int32_t filter_code = 0;
};

inline constexpr int32_t kDiskTransformNoMemory = -3003;

// 0, or a non-zero status (of the FFT, a file, the memory) with the work grid not
// rewritten in full.
int32_t DISK_FFT_TRANSFORM(const DiskTransformRequest& q);

}  // namespace qel::transforms

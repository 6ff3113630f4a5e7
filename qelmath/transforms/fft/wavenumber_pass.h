// The in-memory wavenumber pass of a transform run (transform mode 1): the forward
// transform of the padded work grid, read from its kept file or computed and saved,
// the operator of the filter code, the inverse transform, and the filtered values
// written back into the padded work grid.
#pragma once

#include <cstdint>
#include <string>

#include "common/byte_file.h"
#include "transforms/reuse_files.h"
#include "transforms/transform_sizes.h"

namespace qel::transforms {

class TransformLog;

struct WavenumberPass {
  TransformLog* log = nullptr;
  TransformSizes sizes;
  int32_t transform_mode = 1;
  int32_t filter_code = 0;
  bool keep_work_files = false;
  ByteFile* work = nullptr;  // the padded work grid, open for update
  std::string work_path;
  int32_t work_sense = 1;
  int32_t extension_mode = 0;
  float average = 0.0f;
  std::string fft_path;  // where the forward transform is kept
  FftFileGeometry fft_geometry;
  ReuseIdentity identity;
  float* fft = nullptr;  // sizes.reals values, zero on entry
};

// Forward transform: reused from the kept file when it passes its check, else computed
// and saved (whatever `keep_work_files`, since families reread it). False when the
// padded work grid cannot be read.
bool forward_transform(WavenumberPass& p);

// The operator of the filter code, the inverse transform and the real parts written
// back into the padded work grid. False when the work grid cannot be written.
bool apply_operator_and_return(WavenumberPass& p);

// Padded row j (1-based, counted from the north) of the work grid and the transform
// array.
bool read_padded_row(ByteFile& work, const TransformSizes& s, int32_t sense, int32_t j, float* row);
bool write_padded_row(ByteFile& work, const TransformSizes& s, int32_t sense, int32_t j,
                      const float* row);

// The padded grid copied into the real parts of the transform array, imaginary parts 0.
bool copy_padded_into_fft(ByteFile& work, const TransformSizes& s, int32_t sense, float* fft);
// The first-order vertical integral of a grid held in the real parts of the transform
// array: forward transform, operator 111 with the low cut-off `lf`, inverse.
void vertical_integral_in_place(float* fft, const TransformSizes& s, float lf);

// The real parts of the transform array written back as the padded grid.
bool copy_fft_into_padded(ByteFile& work, const TransformSizes& s, int32_t sense, const float* fft);

}  // namespace qel::transforms

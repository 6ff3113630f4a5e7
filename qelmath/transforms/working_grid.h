// The working input grid a transform pass reads: NX x NY cells after a 512-byte header,
// its storage sense, and where it lies.
#pragma once

#include <cstdint>

#include "common/byte_file.h"

namespace qel::transforms {

struct WorkingGrid {
  ByteFile* file = nullptr;
  int32_t sense = 1;
  double x0 = 0, y0 = 0;  // western column, southern row
  double dx = 0, dy = 0;
};

}  // namespace qel::transforms

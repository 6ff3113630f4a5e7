// Removal of a slowly varying background from one channel of a segmented multi-channel
// series (the cycles of a repeating waveform): levels from the quiet ends of the
// segments, joined into a trend that is written out and subtracted.
#pragma once

#include <cstdint>

namespace qel {

struct DetrendRequest {
  int32_t mode = 0;            // not 0: a constant level per segment; 0: a trend over the channel
  int32_t trend_type = 0;      // 3 or 5: one constant in mode 0, and no statistics
  int32_t R = 0;               // segment length in samples
  int32_t V = 1;               // leading dimension of the segment tables
  int32_t ch = 1;              // channel, 1-based
  int32_t G = 0;               // segments
  int32_t S = 1;               // samples per second
  int32_t W = 1;               // leading dimension of the sample arrays
  int32_t samples = 0;         // samples of the channel (for the single constant)
  const int32_t* A = nullptr;  // first, middle mark and last sample of each segment, and
  const int32_t* B = nullptr;  // whether it gives levels (1), each V x G column-major
  const int32_t* C = nullptr;
  const int32_t* F = nullptr;
  double* breaks = nullptr;  // at least 2G + 1
  double* coef = nullptr;    // 4 x (2G + 1)
  double* mean = nullptr;    // per channel, element ch
  double* stddev = nullptr;
  float* trend = nullptr;  // W x samples, column-major
  float* data = nullptr;
};

void detrend_channel(const DetrendRequest& r);

}  // namespace qel

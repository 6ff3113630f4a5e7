// Log spectral slope: a square window slides over the padded work grid and, for every
// window lying wholly inside the valid data, the slopes of its log radial power spectrum
// in a low, a medium and a high wavenumber band are written as one row of a points file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/byte_file.h"
#include "transforms/working_grid.h"

namespace qel::transforms {

// The band limits of an N-point window: the low band runs over bins 2..L-1, the medium
// band over L-2..M-1 and the high band over M-2..H-1.
struct SlopeBands {
  int32_t low = 0, medium = 0, high = 0;
};
SlopeBands slope_bands(int32_t n);

// Window widths and steps the routine handles: the radial table has 256 bins and the
// bands need at least 16 points.
bool spectral_slope_window_supported(int32_t n, int32_t step);

// The three slopes (10 times the mean step of log10 of the smoothed radial power) of the
// forward transform of an n x n window held as interleaved complex values. False when a
// smoothed bin in the bands is 0.
bool window_slopes(const float* transform, int32_t n, std::array<float, 3>& slopes);

struct SpectralSlopeRequest {
  std::string output;  // the points file
  int32_t window = 0;  // N, a power of two
  int32_t step = 1;    // between evaluated centres, in cells
  WorkingGrid input;   // its dummies mark the invalid cells
  int32_t nx = 0, ny = 0;
  ByteFile* padded = nullptr;  // the padded work grid, rows in the input's storage sense
  int32_t nxp = 0, nyp = 0;
  int32_t ex = 0, ey = 0;         // the input's column and row offsets in the padded grid
  float* rows = nullptr;          // (N + 1) x nxp values
  float* window_array = nullptr;  // 2 x N x N values
};

inline constexpr int32_t kSlopeBadRequest = -1;
inline constexpr int32_t kSlopeFileFailed = -2;
inline constexpr int32_t kSlopeReadFailed = -3;
inline constexpr int32_t kSlopeNoMemory = -4;

// Writes the points file; 0, or a negative status with no points file left. A window
// width outside 16..512 or a step below 1 is refused before any file is made.
int32_t LOG_SPECTRAL_SLOPE(const SpectralSlopeRequest& q);

}  // namespace qel::transforms

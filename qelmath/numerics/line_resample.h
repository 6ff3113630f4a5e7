// Resampling a polyline (x, y and a value per vertex) at equal spacing along it.
#pragma once

#include <cstdint>
#include <span>

namespace qel {

// No line yields more samples than this, so callers can size their arrays.
constexpr int32_t kMaxLineSamples = 4095;
// vw(1) holding this marks xw(1) as a start offset along the line.
constexpr float kStartOffsetMarker = -99999.0f;

template <typename T>
struct LineArrays {
  std::span<T> x, y;
  std::span<float> v;
  std::span<T> xw, yw;  // work; xw[0] may carry the start offset
  std::span<float> vw;  // work; out: distance of each sample from the first
};

// Spacing q on the ground, or in map cm when scale (1:scale) is positive. Returns the
// sample count (written to x, y, v), 0 when the line cannot be resampled: spacing not
// positive, fewer than two distinct vertices, or a start offset outside the line.
int32_t interp_line(int32_t n, const LineArrays<double>& a, float q, float scale);

// The single-precision twin: q is always map cm and scale must be positive; a line
// shorter than two and a half spacings gives 0.
int32_t interp_line_4(int32_t n, const LineArrays<float>& a, float q, float scale);

}  // namespace qel

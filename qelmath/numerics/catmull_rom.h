// The Catmull-Rom cubic between p1 and p2 in single precision, nested from the cubic
// term down, as the library's older interpolations evaluate it.
#pragma once

namespace qel {

inline float catmull_rom_single(float p0, float p1, float p2, float p3, float t) {
  const float a = 1.5f * (p1 - p2) + 0.5f * (p3 - p0);
  const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
  const float c = 0.5f * (p2 - p0);
  return ((a * t + b) * t + c) * t + p1;
}

}  // namespace qel

// The numerical library's own rainbow colour of a position 0..1, to compare drawn colours
// with: each component x 255 to the nearest integer, packed red + 256 green + 65536 blue.
#pragma once

#include "qelmath_calls/qelmath_calls.h"
#include "util/runtime/support_libraries.h"

#include <cmath>
#include <cstdint>

namespace orvex::testing {

inline int32_t library_rainbow_colour(float t) {
  util::load_qelmath();
  const float lo = 0, hi = 1, table = 0;
  const int32_t scheme = 2, count = 0;
  float r = 0, g = 0, b = 0;
  kestrine::qelmath::qelmath_calls().CLCRGB(&t, &lo, &hi, &scheme, &count, &table, &r, &g, &b);
  auto c = [](float x) { return static_cast<int32_t>(std::nearbyint(255.0f * x)); };
  return c(r) + 256 * c(g) + 65536 * c(b);
}

}  // namespace orvex::testing

// Value rules shared by the conversion to the working grid and its text readers.
#pragma once

#include <cmath>
#include <limits>

#include "common/grid_header.h"

namespace qel {

// Twice the single-precision spacing at |dummy|: a value closer than this to a
// format's dummy is missing.
inline double dummy_tolerance(double dummy) {
  const float a = std::fabs(static_cast<float>(dummy));
  if (!std::isfinite(a)) return 0.0;
  const float next = std::nextafter(a, std::numeric_limits<float>::infinity());
  return 2.0 * (static_cast<double>(next) - static_cast<double>(a));
}

inline bool near_dummy(double v, double dummy, double tol) { return std::fabs(v - dummy) < tol; }

// The value a cell stands for: stored / multiplier + base, rounded to single precision.
inline float scaled_value(float v, double base, double mult) {
  return static_cast<float>(static_cast<double>(v) / mult + base);
}

}  // namespace qel

// Value rules shared by the conversion to the working grid and its text readers.
#pragma once

#include <cmath>

#include "common/dummy_values.h"
#include "common/grid_header.h"

namespace qel {

inline bool near_dummy(double v, double dummy, double tol) { return std::fabs(v - dummy) < tol; }

// The value a cell stands for: stored / multiplier + base, rounded to single precision.
inline float scaled_value(float v, double base, double mult) {
  return static_cast<float>(static_cast<double>(v) / mult + base);
}

}  // namespace qel

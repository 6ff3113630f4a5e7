// The logarithmic value transforms of the gridding routines, forward and back, on one
// single real in place.
#pragma once

#include <cstdint>

namespace qel {

// Transform types: 2 natural logarithm (values of 0 or less taken as -18), 3 the
// sign-keeping logarithm (1 + ln v above 1, -1 - ln(-v) below -1, unchanged between).
// Types of 1 or less, other types and dummies (not above -1.0E30) are left alone.
// `direction` 0 or more transforms, a negative direction transforms back.
void value_log_transform(int32_t type, float& v, int32_t direction);

}  // namespace qel

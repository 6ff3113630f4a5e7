// Readable axis steps for graphs and scales, shared by the main program and the controls.
#pragma once

#include <cstdint>

namespace kestrine::base {

// The smallest step m x 10^k (m one of 1, 1.2, 1.5, 2, 3, 5, 6, 8) that divides the
// range into at most most_steps steps, and the range rounded out to multiples of it.
// When maximum is not above minimum, step is 1 and low and high are left alone.
// most_steps below 1 has no such step: std::overflow_error.
void nice_tick_step(float minimum, float maximum, int32_t most_steps, float& step, float& low,
                    float& high);

}  // namespace kestrine::base

// Small numeric helpers shared by the displays and computations.
#pragma once

#include <cstdint>

namespace orvex::util {

// 0 for 0, else the decimal logarithm of the absolute value.
float log10_abs(double value);
// a when greater (smaller) than b, else b.
double max_value(double a, double b);
double min_value(double a, double b);
int32_t min_long(int32_t a, int32_t b);

}  // namespace orvex::util

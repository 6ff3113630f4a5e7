#include "util/math/small_math.h"

#include <cmath>

namespace orvex::util {

float log10_abs(double value) {
  if (value == 0) return 0.0f;
  return static_cast<float>(std::log(std::fabs(value)) / std::log(10.0));
}

double max_value(double a, double b) { return a > b ? a : b; }
double min_value(double a, double b) { return a < b ? a : b; }
int32_t min_long(int32_t a, int32_t b) { return a < b ? a : b; }

}  // namespace orvex::util

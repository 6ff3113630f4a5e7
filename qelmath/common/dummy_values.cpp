#include "common/dummy_values.h"

#include <cmath>
#include <limits>

namespace qel {

double dummy_tolerance(double dummy) {
  const float a = std::fabs(static_cast<float>(dummy));
  if (!std::isfinite(a)) return 0.0;
  if (a < std::numeric_limits<float>::min()) return 2.0 * std::numeric_limits<float>::min();
  const float next = std::nextafter(a, std::numeric_limits<float>::infinity());
  return 2.0 * (static_cast<double>(next) - static_cast<double>(a));
}

}  // namespace qel

#include "gridops/value_log_transform.h"

#include <cmath>

#include "gridio/grid_writers.h"

namespace qel {

void value_log_transform(int32_t type, float& v, int32_t direction) {
  if ((type != 2 && type != 3) || !(v > -1.0E30f)) return;
  if (direction < 0) {
    v = back_transform(v, type);
    return;
  }
  if (type == 2) {
    v = v > 0.0f ? std::log(v) : -18.0f;
  } else if (v > 1.0f) {
    v = std::log(v) + 1.0f;
  } else if (v < -1.0f) {
    v = -1.0f - std::log(-v);
  }
}

}  // namespace qel

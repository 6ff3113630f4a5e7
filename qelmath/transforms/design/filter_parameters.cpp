#include "transforms/design/filter_parameters.h"

#include <cmath>

namespace qel::transforms {

FilterParameters& filter_parameters() {
  static FilterParameters block;
  return block;
}

void reset_filter_parameters() { filter_parameters() = FilterParameters{}; }

void set_filter_direction(double degrees) {
  FilterParameters& p = filter_parameters();
  p.DIR_ANGLE = degrees * p.DEG_TO_RAD;
  p.DIR_COS = std::cos(p.DIR_ANGLE);
  p.DIR_SIN = std::sin(p.DIR_ANGLE);
}

}  // namespace qel::transforms

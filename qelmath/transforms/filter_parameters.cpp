#include "transforms/filter_parameters.h"

namespace qel::transforms {

FilterParameters& filter_parameters() {
  static FilterParameters block;
  return block;
}

void reset_filter_parameters() { filter_parameters() = FilterParameters{}; }

}  // namespace qel::transforms

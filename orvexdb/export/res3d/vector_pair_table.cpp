#include "export/res3d/vector_pair_table.h"

#include <algorithm>

namespace orvex::output {

void VectorPairTable::reset(int32_t readings) {
  pairs_.clear();
  pairs_.reserve(static_cast<std::size_t>(std::max(readings, 0)));
}

}  // namespace orvex::output

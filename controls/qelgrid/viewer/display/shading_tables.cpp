#include "qelgrid/viewer/display/shading_tables.h"

#include <cmath>

namespace qelgrid::viewer {

ShadingTables make_shading_tables() {
  // The degrees-to-radians divisor the renderer's tables were built with.
  constexpr double degrees_per_radian = 57.29577951;
  ShadingTables t;
  for (int i = 0; i < shading_table_size; ++i) {
    const float s =
        static_cast<float>(std::sin((i - 31.5) / shading_table_size * 180.0 / degrees_per_radian));
    t.sine_table[i] = s;
    t.cosine_table[i] = std::sqrt(1.0f - s * s);
  }
  return t;
}

}  // namespace qelgrid::viewer

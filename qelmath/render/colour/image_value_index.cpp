// Value indices of the image composer.
#include <algorithm>
#include <cmath>

#include "render/compose/image_compose.h"

namespace qel::render {

int32_t hist_entry(std::span<const int32_t> hist, int32_t row, int32_t column) {
  const size_t i = static_cast<size_t>(std::clamp(row, 1, 4096) - 1) +
                   4096 * static_cast<size_t>(std::clamp(column, 1, 5) - 1);
  return i < hist.size() ? hist[i] : row;
}

int32_t log_index(int32_t j) {
  const auto l =
      static_cast<int32_t>(std::log10(static_cast<float>(j)) / 3.61236f * 4095.0f + 1.0f);
  return std::clamp(l, 0, 4095);
}

int32_t value_index(float v, const ValueRange& r, int32_t mapmode, std::span<const int32_t> hist,
                    int32_t column, int32_t invert) {
  v = std::max(std::min(v, r.zmax), r.zmin);
  const float q = (v - r.zmin) / r.dz;
  int32_t j;
  if (!(q >= 1.0f)) {
    j = 0;
  } else if (q >= 4096.0f) {
    j = 4095;
  } else {
    j = static_cast<int32_t>(q);
    // Table entries come from the caller: the index stays within the scale.
    if (mapmode == 2)
      j = std::clamp(hist_entry(hist, j, column) - 1, 0, 4095);
    else if (mapmode == 3)
      j = log_index(j);
  }
  return invert == 2 ? 4095 - j : j;
}

}  // namespace qel::render

#include "qelgrid/viewer/profile_views.h"

#include <algorithm>
#include <cmath>

namespace qelgrid::viewer {

std::optional<std::array<double, 2>> profile_graph_point(const ProfileSamples& samples,
                                                         double spacing, double distance) {
  const auto n = static_cast<int64_t>(std::min(samples.x.size(), samples.y.size()));
  if (n == 0 || !(spacing > 0) || !std::isfinite(distance)) return std::nullopt;
  const double q = std::floor(distance / spacing);
  // Far outside the samples: no count to convert.
  if (!(q >= -2 && q <= static_cast<double>(n) + 1)) return std::nullopt;
  auto k = static_cast<int64_t>(q) + 1;
  double r = distance - static_cast<double>(k - 1) * spacing;
  if (r < 0) {
    r += spacing;
    --k;
  }
  if (r > spacing) {
    r -= spacing;
    ++k;
  }
  if (k < 1 || k > n) return std::nullopt;
  const auto i = static_cast<size_t>(k - 1);
  double x = samples.x[i], y = samples.y[i];
  if (k < n) {
    x += (samples.x[i + 1] - samples.x[i]) * r / spacing;
    y += (samples.y[i + 1] - samples.y[i]) * r / spacing;
  }
  return std::array<double, 2>{x, y};
}

}  // namespace qelgrid::viewer

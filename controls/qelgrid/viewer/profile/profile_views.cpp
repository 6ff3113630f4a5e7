#include "qelgrid/viewer/profile/profile_views.h"

#include <algorithm>
#include <cmath>

namespace qelgrid::viewer {

ProfileLineHit hit_test_profile_line(const ProfileLine& line, double x, double y,
                                     double units_per_pixel) {
  ProfileLineHit h;
  if (line.vertex_count != 2) return h;
  const double dx = x - line.vertex_x[0], dy = y - line.vertex_y[0];
  h.along = dx * line.dir_x + dy * line.dir_y;
  h.across = dx * line.dir_y - dy * line.dir_x;
  const double near_end = line.length / 10;
  if (!(std::fabs(h.across) < profile_hit_band_pixels * units_per_pixel))
    h.hit = ProfileHitNone;
  else if (std::fabs(h.along) < near_end)
    h.hit = ProfileHitFirstEnd;
  else if (std::fabs(h.along - line.length) < near_end)
    h.hit = ProfileHitSecondEnd;
  else if (h.along > 0 && h.along < line.length)
    h.hit = ProfileHitMiddle;
  return h;
}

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

std::array<float, 2> profile_marker_centre(double along, double across, double length, double width,
                                           double height) {
  return {static_cast<float>(width * along / length),
          static_cast<float>(height / 2 + width * across / length)};
}

}  // namespace qelgrid::viewer

#include "qelgrid/viewer/cursor/sun_direction.h"

#include <cmath>

namespace qelgrid::viewer {

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kHorizonRadius = 0.995f;
}  // namespace

void sun_direction_from_point(float x, float y, float& azimuth, float& inclination) {
  float r = std::sqrt(x * x + y * y);
  if (r >= 1) {
    x = x / r * kHorizonRadius;
    y = y / r * kHorizonRadius;
    r = std::sqrt(x * x + y * y);
  }
  if (!(r > 0)) {
    azimuth = 90;
    return;
  }
  if (std::fabs(y) > 0) {
    const float a = std::atan(x / std::fabs(y)) / kRadiansPerDegree;
    azimuth = y > 0 ? a : 180 - a;
    if (azimuth < 0) azimuth += 360;
  } else {
    azimuth = x >= 0 ? 90 : 270;
  }
  inclination = r >= 1 ? 0 : std::atan(std::sqrt(1 - r * r) / r) / kRadiansPerDegree;
}

}  // namespace qelgrid::viewer

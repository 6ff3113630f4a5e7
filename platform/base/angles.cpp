#include "base/angles.h"

#include <cmath>
#include <stdexcept>

namespace kestrine::base {

namespace {

double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

}  // namespace

double angle_from_components(double a, double& b) {
  if (b == 0) b = 1e-9;
  constexpr double half_pi = pi_as_stored / 2;
  double angle = (std::atan(std::fabs(a) / std::fabs(b)) * sign(a) - half_pi) * sign(b) + half_pi;
  if (angle > pi_as_stored) angle -= 2 * pi_as_stored;
  return angle;
}

void segment_azimuth(double x1, double y1, double x2, double y2, double& azimuth) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0 || !std::isfinite(length))
    throw std::domain_error("a segment of zero length has no azimuth");
  const double u = -dy / length;
  double v = dx / length;
  if (std::fabs(u) < 0.01) {
    azimuth = v > 0 ? 90.0 : -90.0;
    return;
  }
  double a = angle_from_components(u, v) * 180.0 / pi_for_degrees + 90.0;
  // The short pi puts due south about 1.5e-6 degrees past 180; that is still south,
  // not the far side of the seam.
  if (a > 180.0 && a <= 180.0 + 1e-5) a = 180.0;
  if (a > 180.0) a -= 360.0;
  azimuth = a;
}

}  // namespace kestrine::base

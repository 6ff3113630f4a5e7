#include "base/angles.h"

#include <cmath>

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

}  // namespace kestrine::base

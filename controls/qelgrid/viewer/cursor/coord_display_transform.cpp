#include "qelgrid/viewer/cursor/coord_display_transform.h"

#include "base/numbers.h"

#include <cmath>

namespace qelgrid::viewer {

namespace {
constexpr double kDegreesPerRadian = 57.29577951;
constexpr double kRadiansPerDegree = 0.017453292;
}  // namespace

double display_direction_angle(double dx, double dy) {
  const double length = std::hypot(dx, dy);
  const double e = dx / length;
  const double f = dy / length;
  if (e > 0) return -std::atan(f / e) * kDegreesPerRadian;
  if (e == 0) return f > 0 ? -90.0 : 90.0;
  const double a = 180.0 - std::fabs(std::atan(f / e) * kDegreesPerRadian);
  return f > 0 ? -a : a;
}

int32_t define_coord_display_transform(CoordDisplayTransform& t, double x1, double y1, double s1,
                                       double t1, double x2, double y2, double s2, double t2,
                                       std::vector<std::string>& messages) {
  const double grid_distance = std::hypot(x2 - x1, y2 - y1);
  const double map_distance = std::hypot(s2 - s1, t2 - t1);
  bool valid = true;
  if (grid_distance < 1) {
    messages.emplace_back("The start and end grid coordinates cannot be identical");
    valid = false;
  }
  if (map_distance < 1) {
    messages.emplace_back("The start and end map coordinates cannot be identical");
    valid = false;
  }
  if (!valid) return -1;

  const double g = display_direction_angle(x2 - x1, y2 - y1);
  const double m = display_direction_angle(s2 - s1, t2 - t1);
  CoordDisplayTransform d;
  d.rotation = static_cast<float>(m - g);
  d.scale_x = d.scale_y = static_cast<float>(map_distance / grid_distance);
  d.grid_x0 = static_cast<float>(x1);
  d.grid_y0 = static_cast<float>(y1);
  d.map_x0 = static_cast<float>(s1);
  d.map_y0 = static_cast<float>(t1);
  d.cos_rotation = static_cast<float>(std::cos(d.rotation * kRadiansPerDegree));
  d.sin_rotation = static_cast<float>(std::sin(d.rotation * kRadiansPerDegree));
  const double whole_turns =
      std::fmod(kestrine::base::round_half_even(static_cast<double>(d.rotation)), 360.0);
  const bool identity = d.grid_x0 == d.map_x0 && d.grid_y0 == d.map_y0 &&
                        std::fabs(d.scale_x - 1.0) <= 1e-6 && std::fabs(d.scale_y - 1.0) <= 1e-6 &&
                        std::fabs(whole_turns) <= 0.01;
  d.active = !identity;
  t = d;
  return 0;
}

void transform_coord_point(const CoordDisplayTransform& t, int32_t direction, double& x,
                           double& y) {
  if (!t.active) return;
  const double c = t.cos_rotation, s = t.sin_rotation;
  if (direction == -1) {
    const double u = x - t.map_x0, v = y - t.map_y0;
    x = t.grid_x0 + (c * u - s * v) / t.scale_x;
    y = t.grid_y0 + (s * u + c * v) / t.scale_y;
  } else {
    const double u = (x - t.grid_x0) * t.scale_x, v = (y - t.grid_y0) * t.scale_y;
    x = c * u + s * v + t.map_x0;
    y = -s * u + c * v + t.map_y0;
  }
}

}  // namespace qelgrid::viewer

#include "point_transforms/point_transform.h"

#include "base/angles.h"
#include "prompt/prompt.h"

#include <cmath>
#include <utility>

namespace kestrine::transforms {

namespace {

// The degree factors the stored transforms were made with; keeping them keeps the
// cached cosine and sine, and the derived rotations, the same as before.
constexpr double radians_per_degree = 0.017453292;
constexpr double degrees_per_radian = 57.29577951;
constexpr double closest_points = 0.0001;

// Clockwise angle in degrees from the x axis of the offset (dx, dy) of the given
// length, in (-180, 180].
double clockwise_angle(double dx, double dy, double length) {
  double cosine = dx / length;
  return kestrine::base::angle_from_components(-dy / length, cosine) * degrees_per_radian;
}

bool differs_from_one(double value, double tolerance) { return std::fabs(value - 1) > tolerance; }

}  // namespace

void reset_point_transform(PointTransform& t) { t = PointTransform{}; }

void initialise_point_transform(PointTransform& t) {
  t.active = 0;
  t.cos_rotation = std::cos(t.rotation * radians_per_degree);
  t.sin_rotation = std::sin(t.rotation * radians_per_degree);
  if (t.x_scale == 0) t.x_scale = 1;
  if (t.y_scale == 0) t.y_scale = 1;
  if (t.elevation_scale == 0) t.elevation_scale = 1;
  const bool moves = t.origin_x != t.new_origin_x || t.origin_y != t.new_origin_y ||
                     differs_from_one(t.x_scale, 1e-6) || differs_from_one(t.y_scale, 1e-6) ||
                     std::fabs(std::fmod(t.rotation, 360.0)) > 0.01 || t.elevation_shift != 0 ||
                     differs_from_one(t.elevation_scale, 0.0001);
  if (moves) t.active = -1;
}

void apply_point_transform(const PointTransform& t, int32_t direction, double& x, double& y,
                           double& z) {
  if (t.x_scale == 0 || t.y_scale == 0) return;
  const bool set_z = z > null_coord_limit;
  if (direction == transform_inverse) {
    const double dx = x - t.new_origin_x;
    const double dy = y - t.new_origin_y;
    x = (dx * t.cos_rotation - dy * t.sin_rotation) / t.x_scale + t.origin_x;
    y = (dx * t.sin_rotation + dy * t.cos_rotation) / t.y_scale + t.origin_y;
    if (set_z) z = z / t.elevation_scale - t.elevation_shift;
    return;
  }
  const double dx = (x - t.origin_x) * t.x_scale;
  const double dy = (y - t.origin_y) * t.y_scale;
  x = dx * t.cos_rotation + dy * t.sin_rotation + t.new_origin_x;
  y = -dx * t.sin_rotation + dy * t.cos_rotation + t.new_origin_y;
  if (set_z) z = (z + t.elevation_shift) * t.elevation_scale;
}

void calculate_transform_from_points(double x1, double y1, double new_x1, double new_y1, double x2,
                                     double y2, double new_x2, double new_y2,
                                     double elevation_shift, double elevation_scale,
                                     PointTransform& t, int32_t& status) {
  status = -1;
  const double d = std::hypot(x2 - x1, y2 - y1);
  const double new_d = std::hypot(new_x2 - new_x1, new_y2 - new_y1);
  // NaN distances fail these tests too, so that they reach the overflow check below.
  if (d < closest_points || new_d < closest_points) return;
  const double rotation = clockwise_angle(new_x2 - new_x1, new_y2 - new_y1, new_d) -
                          clockwise_angle(x2 - x1, y2 - y1, d);
  const double scale = new_d / d;
  bool finite = scale != 0;
  for (double v : {x1, y1, new_x1, new_y1, x2, y2, new_x2, new_y2, elevation_shift, elevation_scale,
                   rotation, scale})
    finite = finite && std::isfinite(v);
  if (!finite) {
    kestrine::prompt::message_box(
        "An error occurred while calculating the transform parameters: Overflow");
    return;
  }
  t.active = -1;
  t.second_point_set = -1;
  t.origin_x = x1;
  t.origin_y = y1;
  t.new_origin_x = new_x1;
  t.new_origin_y = new_y1;
  t.second_x = x2;
  t.second_y = y2;
  t.second_new_x = new_x2;
  t.second_new_y = new_y2;
  t.elevation_shift = elevation_shift;
  t.elevation_scale = elevation_scale;
  t.rotation = rotation;
  t.x_scale = scale;
  t.y_scale = scale;
  status = 0;
}

void invert_point_transform(int32_t mode, PointTransform& t) {
  if (mode == 0) {
    t.rotation = -t.rotation;
    t.x_scale = t.x_scale == 0 ? 1 : 1 / t.x_scale;
    t.y_scale = t.y_scale == 0 ? 1 : 1 / t.y_scale;
  }
  std::swap(t.origin_x, t.new_origin_x);
  std::swap(t.origin_y, t.new_origin_y);
  std::swap(t.second_x, t.second_new_x);
  std::swap(t.second_y, t.second_new_y);
  if (t.elevation_scale == 0) {
    t.elevation_scale = 1;
    t.elevation_shift = -t.elevation_shift;
  } else {
    t.elevation_shift = -t.elevation_shift * t.elevation_scale;
    t.elevation_scale = 1 / t.elevation_scale;
  }
}

}  // namespace kestrine::transforms

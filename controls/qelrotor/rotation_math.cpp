#include "qelrotor/rotation_math.h"

#include <cmath>

namespace qel::rotor {

namespace {
double sgn(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }
}  // namespace

double arc_cos(double x) {
  if (std::fabs(x) < 1) return std::atan(-x / std::sqrt(1 - x * x)) + kPi / 2;
  return x >= 1 ? 0.0 : kPi;
}

double arc_sin(double x) {
  if (std::fabs(x) < 1) return std::atan(x / std::sqrt(1 - x * x));
  return x < 0 ? -kPi / 2 : kPi / 2;
}

double bearing_angle(double a, double& b) {
  if (b == 0) b = 1e-9;
  const double t = std::atan(std::fabs(a) / std::fabs(b));
  double r = (t * sgn(a) - kPi / 2) * sgn(b) + kPi / 2;
  if (r > kPi) r -= 2 * kPi;
  return r;
}

double vector_length(const Vec4& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void vector_scale(Vec4& v, double s) {
  for (int i = 0; i < 3; ++i) v[i] *= s;
}

void vector_normalise(Vec4& v) {
  const double n = vector_length(v);
  if (n > 0) vector_scale(v, 1 / n);
}

void vector_add(const Vec4& a, const Vec4& b, Vec4& out) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] + b[i];
}

void vector_copy4(const Vec4& src, Vec4& dst) { dst = src; }

double vector_dot(const Vec4& a, const Vec4& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void vector_cross(const Vec4& a, const Vec4& b, Vec4& out) {
  const Vec4 c{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], 0};
  vector_copy4(c, out);
}

void matrix_from_axis_angle(Mat4& m, double angle, const Vec4& axis) {
  const double c = std::cos(angle), s = std::sin(angle), a = 1 - c;
  const double x = axis[0], y = axis[1], z = axis[2];
  m = {c + a * x * x,
       a * x * y + s * z,
       a * x * z - s * y,
       0,
       a * x * y - s * z,
       c + a * y * y,
       a * y * z + s * x,
       0,
       a * x * z + s * y,
       a * y * z - s * x,
       c + a * z * z,
       0,
       0,
       0,
       0,
       1};
}

void quaternion_from_axis_angle(Vec4& axis, double angle, Quat& q) {
  vector_normalise(axis);
  vector_copy4(axis, q);
  const double s = std::sin(angle / 2);
  for (int i = 0; i < 3; ++i) q[i] *= s;
  q[3] = std::cos(angle / 2);
}

void angles_to_vector(double inc, double az, Vec4& v) {
  v[0] = std::sin(az) * std::cos(inc);
  v[1] = std::cos(az) * std::cos(inc);
  v[2] = std::sin(inc);
}

void vector_to_angles(const Vec4& v, double& inc, double& az) {
  const double n = vector_length(v);
  if (n == 0) {
    inc = 0;
    az = 0;
    return;
  }
  inc = arc_sin(v[2] / n);
  if (v[0] * v[0] + v[1] * v[1] < 5e-7) {
    az = 0;
  } else {
    double y = v[1];
    az = bearing_angle(v[0], y);
  }
}

void quaternion_to_axis_angle(Quat& q, double& angle, Vec4& axis) {
  if (q[3] > 1) q[3] = 1;
  if (q[3] < -1) q[3] = -1;
  angle = 2 * arc_cos(q[3]);
  double s = static_cast<float>(std::sqrt(1 - q[3] * q[3]));
  if (s < 5e-6) s = 1;
  for (int i = 0; i < 3; ++i) axis[i] = q[i] / s;
  vector_normalise(axis);
}

void quaternion_to_angles(Quat& q, double& angle, double& inc, double& az) {
  Vec4 axis{};
  quaternion_to_axis_angle(q, angle, axis);
  vector_to_angles(axis, inc, az);
}

void normalise_quaternion(Quat& q) {
  const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  if (n > 0) {
    for (double& e : q) e /= n;
  } else {
    q = {0, 0, 0, 1};
  }
}

void quaternion_product(const Quat& p, const Quat& q, Quat& r, int conjugate) {
  Vec4 P = p, Q = q;
  if (conjugate == -1)
    vector_scale(P, -1);
  else if (conjugate == -2)
    vector_scale(Q, -1);
  Vec4 C{};
  vector_cross(Q, P, C);
  const double w = p[3] * q[3] - vector_dot(P, Q);
  vector_scale(P, q[3]);
  vector_scale(Q, p[3]);
  Vec4 D{};
  vector_add(P, Q, D);
  vector_add(C, D, D);
  r = {D[0], D[1], D[2], w};
  normalise_quaternion(r);
}

void quaternion_to_matrix(Mat4& m, const Quat& q) {
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  m = {1 - 2 * (y * y + z * z),
       2 * (x * y - z * w),
       2 * (x * z + y * w),
       0,
       2 * (x * y + z * w),
       1 - 2 * (x * x + z * z),
       2 * (y * z - x * w),
       0,
       2 * (x * z - y * w),
       2 * (y * z + x * w),
       1 - 2 * (x * x + y * y),
       0,
       0,
       0,
       0,
       1};
}

void rotate_by_quaternion(const Quat& q, const Vec4& v, Quat& r, double direction) {
  const Quat a{v[0], v[1], v[2], 0};
  Quat b{};
  quaternion_product(a, q, b, static_cast<int>(std::nearbyint(2 * direction)));
  quaternion_product(q, b, r, static_cast<int>(std::nearbyint(-direction)));
}

void vector_to_spherical(double x, double& y, double z, double& length, double& inclination,
                         double& azimuth) {
  length = std::sqrt(x * x + y * y + z * z);
  if (!(length > 1e-5)) {
    azimuth = 0;
    inclination = kPi / 2;
    return;
  }
  const double h = std::sqrt(x * x + y * y);
  if (h < 1e-6 * length) {
    azimuth = 0;
    inclination = z > 0 ? kPi / 2 : -kPi / 2;
    return;
  }
  inclination = arc_sin(z / length);
  azimuth = bearing_angle(x, y);
}

}  // namespace qel::rotor

// Vector, matrix and quaternion routines of the rotation control. Vectors and
// quaternions are four doubles (x, y, z, w: scalar last); a matrix is 4 x 4, row by
// row. Arguments are references: routines that change an argument change the caller's
// variable, which some callers rely on. Angles are in radians.
#pragma once

#include <array>

#include "base/angles.h"

namespace qel::rotor {

using Vec4 = std::array<double, 4>;
using Quat = std::array<double, 4>;
using Mat4 = std::array<double, 16>;

// The value these routines use for pi.
inline constexpr double kPi = kestrine::base::pi_as_stored;

double arc_cos(double x);
double arc_sin(double x);
// atan2(a, b) in (-pi, pi]; a zero b is first replaced by 1e-9 in the caller's variable.
double bearing_angle(double a, double& b);
double vector_length(const Vec4& v);
void vector_scale(Vec4& v, double s);
void vector_normalise(Vec4& v);
void vector_add(const Vec4& a, const Vec4& b, Vec4& out);
void vector_copy4(const Vec4& src, Vec4& dst);
double vector_dot(const Vec4& a, const Vec4& b);
// out = a x b; out(3) becomes 0.
void vector_cross(const Vec4& a, const Vec4& b, Vec4& out);
// The transpose of the right-handed rotation by `angle` about `axis` (not normalised).
void matrix_from_axis_angle(Mat4& m, double angle, const Vec4& axis);
// Normalises `axis` in place, then q = (axis sin(angle/2), cos(angle/2)).
void quaternion_from_axis_angle(Vec4& axis, double angle, Quat& q);
void angles_to_vector(double inc, double az, Vec4& v);
void vector_to_angles(const Vec4& v, double& inc, double& az);
// Clamps q(3) to -1..1 in the caller's quaternion.
void quaternion_to_axis_angle(Quat& q, double& angle, Vec4& axis);
void quaternion_to_angles(Quat& q, double& angle, double& inc, double& az);

// Scales q to unit length; a zero quaternion becomes (0, 0, 0, 1).
void normalise_quaternion(Quat& q);
// r = the normalised Hamilton product q p, after conjugating p (conjugate -1) or q (-2).
void quaternion_product(const Quat& p, const Quat& q, Quat& r, int conjugate);
// The right-handed rotation matrix of q (used as it is, not normalised).
void quaternion_to_matrix(Mat4& m, const Quat& q);
// r = the direction of v turned by q (direction +1) or by its inverse (-1), unit length.
void rotate_by_quaternion(const Quat& q, const Vec4& v, Quat& r, double direction);
// Length, inclination and azimuth of (x, y, z); the caller's y may become 1e-9.
void vector_to_spherical(double x, double& y, double z, double& length, double& inclination,
                         double& azimuth);

}  // namespace qel::rotor

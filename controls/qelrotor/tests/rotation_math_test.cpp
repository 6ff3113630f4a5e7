// The vector, matrix and quaternion routines of the rotation control.
#include "qelrotor/rotation_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qel::rotor {
namespace {

void expect_near4(const std::array<double, 4>& got, const std::array<double, 4>& want,
                  double tol = 1e-7) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tol) << "element " << i;
}

TEST(RotationMath, NormaliseQuaternion) {
  struct Case {
    Quat in, out;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0, 0}, {0, 0, 0, 1}},
      {{0, 0, 0, 2}, {0, 0, 0, 1}},
      {{1, 1, 1, 1}, {.5, .5, .5, .5}},
  };
  for (auto c : cases) {
    normalise_quaternion(c.in);
    expect_near4(c.in, c.out, 0);
  }
}

TEST(RotationMath, QuaternionProductOrderAndConjugation) {
  const Quat i{1, 0, 0, 0}, j{0, 1, 0, 0};
  Quat r{};
  quaternion_product(i, j, r, 1);
  expect_near4(r, {0, 0, -1, 0});  // j i = -k
  quaternion_product(j, i, r, 1);
  expect_near4(r, {0, 0, 1, 0});
  const double s = std::sqrt(0.5);
  const Quat u{0.5, 0.5, 0, s};
  quaternion_product(u, u, r, -1);
  expect_near4(r, {0, 0, 0, 1});
  quaternion_product(u, u, r, -2);
  expect_near4(r, {0, 0, 0, 1});
}

TEST(RotationMath, QuaternionToMatrix) {
  Mat4 m{};
  quaternion_to_matrix(m, {0, 0, 0, 1});
  for (int k = 0; k < 16; ++k) EXPECT_EQ(m[k], k % 5 == 0 ? 1.0 : 0.0) << k;
  quaternion_to_matrix(m, {0, 0, .7071068, .7071068});
  EXPECT_NEAR(m[0], 0, 1e-6);
  EXPECT_NEAR(m[1], -1, 1e-6);
  EXPECT_NEAR(m[4], 1, 1e-6);
  EXPECT_NEAR(m[5], 0, 1e-6);
}

TEST(RotationMath, VectorToSpherical) {
  struct Case {
    double x, y, z, length, inclination, azimuth, y_after;
  };
  const double half_pi = 1.570796326794895;
  const std::vector<Case> cases = {
      {0, 0, 0, 0, half_pi, 0, 0},
      {0, 0, -2, 2, -half_pi, 0, 0},
      {1, 0, 0, 1, 0, std::acos(0.0), 1e-9},
      {0, 1, 0, 1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    double y = c.y, length = -1, inc = -1, az = -1;
    vector_to_spherical(c.x, y, c.z, length, inc, az);
    EXPECT_NEAR(length, c.length, 1e-12);
    EXPECT_NEAR(inc, c.inclination, 1e-12);
    EXPECT_NEAR(az, c.azimuth, 1e-9);
    EXPECT_EQ(y, c.y_after);
  }
}

TEST(RotationMath, RotateByQuaternion) {
  const double s = std::sin(kPi / 4), c = std::cos(kPi / 4);
  Quat r{};
  rotate_by_quaternion({0, 0, s, c}, {1, 0, 0, 0}, r, 1);
  expect_near4(r, {0, 1, 0, 0});
  rotate_by_quaternion({0, 0, s, c}, {1, 0, 0, 0}, r, -1);
  expect_near4(r, {0, -1, 0, 0});
}

TEST(RotationMath, ArcFunctionsAndBearing) {
  EXPECT_EQ(arc_cos(1), 0);
  EXPECT_EQ(arc_cos(1.5), 0);
  EXPECT_EQ(arc_cos(-1), 3.14159265358979);
  EXPECT_EQ(arc_cos(-7), 3.14159265358979);
  EXPECT_NEAR(arc_cos(0.5), std::acos(0.5), 1e-12);
  EXPECT_NEAR(arc_sin(-0.5), std::asin(-0.5), 1e-12);
  EXPECT_EQ(arc_sin(2), 3.14159265358979 / 2);
  double b = 0;
  EXPECT_NEAR(bearing_angle(1, b), 3.14159265358979 / 2, 1e-8);
  EXPECT_EQ(b, 1e-9);
  struct Case {
    double a, b;
  };
  for (const Case c : std::vector<Case>{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, -1}, {3, -0.5}}) {
    double bb = c.b;
    EXPECT_NEAR(bearing_angle(c.a, bb), std::atan2(c.a, c.b), 1e-12) << c.a << "," << c.b;
  }
}

TEST(RotationMath, AxisAngleRoundTrip) {
  Vec4 axis{0, 0, 2, 0};
  Quat q{};
  quaternion_from_axis_angle(axis, kPi / 2, q);
  EXPECT_EQ(axis[2], 1);  // normalised in place
  expect_near4(q, {0, 0, std::sin(kPi / 4), std::cos(kPi / 4)});
  double angle = 0, inc = 0, az = 0;
  quaternion_to_angles(q, angle, inc, az);
  EXPECT_NEAR(angle, kPi / 2, 1e-9);
  EXPECT_NEAR(inc, kPi / 2, 1e-9);
  Mat4 m{};
  matrix_from_axis_angle(m, kPi / 2, {0, 0, 1, 0});
  // The transpose of the turn: +x goes to -y for column vectors.
  EXPECT_NEAR(m[4 * 1 + 0], -1, 1e-12);
  Vec4 v{};
  angles_to_vector(0, kPi / 2, v);
  EXPECT_NEAR(v[0], 1, 1e-12);
  vector_to_angles(v, inc, az);
  EXPECT_NEAR(az, kPi / 2, 1e-9);
}

}  // namespace
}  // namespace qel::rotor

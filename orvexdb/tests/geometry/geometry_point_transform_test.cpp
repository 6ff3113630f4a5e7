// Point transforms: the identity, initialisation tolerances, application both ways,
// derivation from two point pairs and inversion.
#include "../support/util_test_support.h"

#include "geometry/transforms/point_transform.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace orvex::geometry {
namespace {

using util::testing::UtilTest;
using PointTransformTest = UtilTest;

PointTransform general_record() {
  PointTransform t;
  t.rotation = 37.5;
  t.x_scale = 1.7;
  t.y_scale = 0.6;
  t.origin_x = 120;
  t.origin_y = -40;
  t.new_origin_x = 500000;
  t.new_origin_y = 7000000;
  t.second_x = 300;
  t.second_y = 90;
  t.second_new_x = 500400;
  t.second_new_y = 7000100;
  t.elevation_shift = 12.5;
  t.elevation_scale = 0.3048;
  initialise_point_transform(t);
  return t;
}

TEST_F(PointTransformTest, InitialisationDecidesWhetherTheRecordDoesAnything) {
  struct Case {
    const char* what;
    std::function<void(PointTransform&)> change;
    int16_t active;
  };
  const std::vector<Case> cases = {
      {"identity", [](PointTransform&) {}, 0},
      {"elevation scale within 1e-4", [](PointTransform& t) { t.elevation_scale = 1.00005; }, 0},
      {"x scale beyond 1e-6", [](PointTransform& t) { t.x_scale = 1.00001; }, -1},
      {"y scale within 1e-6", [](PointTransform& t) { t.y_scale = 1.0000005; }, 0},
      {"rotation 360", [](PointTransform& t) { t.rotation = 360; }, 0},
      {"rotation -720", [](PointTransform& t) { t.rotation = -720; }, 0},
      {"rotation 0.3", [](PointTransform& t) { t.rotation = 0.3; }, -1},
      {"rotation 360.005", [](PointTransform& t) { t.rotation = 360.005; }, 0},
      {"origins moved together", [](PointTransform& t) { t.origin_x = t.new_origin_x = 5; }, 0},
      {"new origin y", [](PointTransform& t) { t.new_origin_y = 1e-9; }, -1},
      {"elevation shift", [](PointTransform& t) { t.elevation_shift = 0.1; }, -1},
      {"zero scales become 1",
       [](PointTransform& t) { t.x_scale = t.y_scale = t.elevation_scale = 0; }, 0},
  };
  for (const Case& c : cases) {
    PointTransform t;
    reset_point_transform(t);
    t.active = 7;
    c.change(t);
    initialise_point_transform(t);
    EXPECT_EQ(t.active, c.active) << c.what;
    EXPECT_NE(t.x_scale, 0) << c.what;
    EXPECT_NE(t.y_scale, 0) << c.what;
    EXPECT_NE(t.elevation_scale, 0) << c.what;
  }
}

TEST_F(PointTransformTest, IdentityLeavesPointsWhereTheyAre) {
  PointTransform t;
  t.rotation = 45;  // stale values are replaced
  t.second_point_set = -1;
  reset_point_transform(t);
  EXPECT_EQ(t.active, 0);
  EXPECT_EQ(t.cos_rotation, 1);
  EXPECT_EQ(t.second_x, 1);
  EXPECT_EQ(t.second_new_y, 1);
  EXPECT_EQ(t.second_point_set, 0);
  for (int32_t direction : {transform_forward, transform_inverse}) {
    double x = 12.25, y = -3.5, z = 100;
    apply_point_transform(t, direction, x, y, z);
    EXPECT_EQ(x, 12.25);
    EXPECT_EQ(y, -3.5);
    EXPECT_EQ(z, 100);
  }
}

TEST_F(PointTransformTest, ForwardRotatesClockwiseAndScalesElevations) {
  PointTransform t;
  t.rotation = 90;
  t.x_scale = 2;
  t.y_scale = 3;
  t.origin_x = 10;
  t.new_origin_x = 1000;
  t.new_origin_y = 2000;
  t.elevation_shift = 5;
  t.elevation_scale = 2;
  initialise_point_transform(t);
  double x = 11, y = 0, z = 10;
  apply_point_transform(t, transform_forward, x, y, z);
  // (1, 0) scaled to (2, 0) and turned clockwise to (0, -2).
  EXPECT_NEAR(x, 1000, 1e-6);
  EXPECT_NEAR(y, 1998, 1e-6);
  EXPECT_EQ(z, 30);
}

TEST_F(PointTransformTest, ZeroScaleLeavesThePointInBothDirections) {
  PointTransform t = general_record();
  t.x_scale = 0;  // after initialisation, as a caller may leave it
  for (int32_t direction : {transform_forward, transform_inverse}) {
    double x = 1, y = 2, z = 3;
    apply_point_transform(t, direction, x, y, z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 3);
  }
}

TEST_F(PointTransformTest, UnsetElevationPassesWhileXAndYMove) {
  const PointTransform t = general_record();
  for (double unset : {-1e30, -1e32}) {
    for (int32_t direction : {transform_forward, transform_inverse}) {
      double x = 200, y = 10, z = unset;
      apply_point_transform(t, direction, x, y, z);
      EXPECT_EQ(z, unset);
      EXPECT_NE(x, 200);
      EXPECT_NE(y, 10);
    }
  }
}

TEST_F(PointTransformTest, InverseUndoesForward) {
  const PointTransform t = general_record();
  for (auto [x0, y0, z0] :
       {std::tuple{0.0, 0.0, 0.0}, {123.4, -987.6, 250.0}, {-5e4, 3e4, -12.0}}) {
    double x = x0, y = y0, z = z0;
    apply_point_transform(t, transform_forward, x, y, z);
    apply_point_transform(t, transform_inverse, x, y, z);
    EXPECT_NEAR(x, x0, 1e-7);
    EXPECT_NEAR(y, y0, 1e-7);
    EXPECT_NEAR(z, z0, 1e-9);
  }
}

TEST_F(PointTransformTest, TwoPointDerivation) {
  PointTransform t;
  int32_t status = 5;
  calculate_transform_from_points(0, 0, 100, 200, 10, 0, 100, 180, 3, 2, t, status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(t.rotation, 90, 1e-6);
  EXPECT_DOUBLE_EQ(t.x_scale, 2);
  EXPECT_DOUBLE_EQ(t.y_scale, 2);
  EXPECT_EQ(t.origin_x, 0);
  EXPECT_EQ(t.origin_y, 0);
  EXPECT_EQ(t.new_origin_x, 100);
  EXPECT_EQ(t.new_origin_y, 200);
  EXPECT_EQ(t.second_x, 10);
  EXPECT_EQ(t.second_new_y, 180);
  EXPECT_EQ(t.second_point_set, -1);
  EXPECT_EQ(t.active, -1);
  EXPECT_EQ(t.elevation_shift, 3);
  EXPECT_EQ(t.elevation_scale, 2);
  EXPECT_EQ(t.cos_rotation, 1);  // left for the caller's initialisation
  initialise_point_transform(t);
  double x = 10, y = 0, z = -1e32;
  apply_point_transform(t, transform_forward, x, y, z);
  EXPECT_NEAR(x, 100, 1e-5);
  EXPECT_NEAR(y, 180, 1e-5);
}

TEST_F(PointTransformTest, TwoPointRotationIsNotReduced) {
  const double a = 170 * std::numbers::pi / 180, b = -170 * std::numbers::pi / 180;
  // Offsets at clockwise angles 170 and -170 degrees: (cos, -sin).
  PointTransform t;
  int32_t status = -1;
  calculate_transform_from_points(0, 0, 0, 0, std::cos(a), -std::sin(a), std::cos(b), -std::sin(b),
                                  0, 1, t, status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(t.rotation, -340, 1e-6);
}

TEST_F(PointTransformTest, TwoPointDerivationRefusesCoincidentOrUnusablePoints) {
  struct Case {
    const char* what;
    double x2, y2, new_x2, new_y2;
    bool message;
  };
  const std::vector<Case> cases = {
      {"original points 0.00005 apart", 0.00005, 0, 10, 10, false},
      {"new points 0.00009 apart", 10, 10, 0, 0.00009, false},
      {"not a number", NAN, 0, 10, 10, true},
      {"infinite", INFINITY, 0, 10, 10, true},
  };
  for (const Case& c : cases) {
    PointTransform t = general_record();
    const PointTransform before = t;
    const size_t shown = prompt_->texts().size();
    int32_t status = 0;
    calculate_transform_from_points(0, 0, 0, 0, c.x2, c.y2, c.new_x2, c.new_y2, 0, 1, t, status);
    EXPECT_EQ(status, -1) << c.what;
    EXPECT_EQ(t, before) << c.what;
    const auto texts = prompt_->texts();
    ASSERT_EQ(texts.size(), shown + (c.message ? 1 : 0)) << c.what;
    if (c.message) {
      EXPECT_EQ(texts.back(),
                "An error occurred while calculating the transform parameters: Overflow");
    }
  }
}

TEST_F(PointTransformTest, InvertingTwiceInParameterViewRestoresEveryField) {
  const PointTransform t = general_record();
  PointTransform twice = t;
  invert_point_transform(0, twice);
  invert_point_transform(0, twice);
  EXPECT_DOUBLE_EQ(twice.rotation, t.rotation);
  EXPECT_DOUBLE_EQ(twice.x_scale, t.x_scale);
  EXPECT_DOUBLE_EQ(twice.y_scale, t.y_scale);
  EXPECT_DOUBLE_EQ(twice.elevation_shift, t.elevation_shift);
  EXPECT_DOUBLE_EQ(twice.elevation_scale, t.elevation_scale);
  EXPECT_EQ(twice.origin_x, t.origin_x);
  EXPECT_EQ(twice.new_origin_y, t.new_origin_y);
  EXPECT_EQ(twice.second_x, t.second_x);
  EXPECT_EQ(twice.second_new_y, t.second_new_y);
  EXPECT_EQ(twice.active, t.active);
  EXPECT_EQ(twice.cos_rotation, t.cos_rotation);
}

TEST_F(PointTransformTest, InverseRecordAppliedForwardMatchesInverseApplication) {
  PointTransform equal = general_record();
  equal.y_scale = equal.x_scale;
  initialise_point_transform(equal);
  PointTransform unequal = general_record();
  for (auto [record, same] : {std::pair{equal, true}, {unequal, false}}) {
    PointTransform inverted = record;
    invert_point_transform(0, inverted);
    initialise_point_transform(inverted);
    double x1 = 300, y1 = -70, z1 = 40;
    double x2 = x1, y2 = y1, z2 = z1;
    apply_point_transform(inverted, transform_forward, x1, y1, z1);
    apply_point_transform(record, transform_inverse, x2, y2, z2);
    EXPECT_NEAR(z1, z2, 1e-9);
    EXPECT_EQ(std::hypot(x1 - x2, y1 - y2) < 1e-6, same);
  }
}

TEST_F(PointTransformTest, InversionByModeAndZeroScales) {
  PointTransform t = general_record();
  PointTransform two_point = t;
  invert_point_transform(1, two_point);
  EXPECT_EQ(two_point.rotation, t.rotation);
  EXPECT_EQ(two_point.x_scale, t.x_scale);
  EXPECT_EQ(two_point.origin_x, t.new_origin_x);
  EXPECT_EQ(two_point.new_origin_y, t.origin_y);
  EXPECT_EQ(two_point.second_x, t.second_new_x);
  EXPECT_EQ(two_point.second_new_y, t.second_y);
  EXPECT_DOUBLE_EQ(two_point.elevation_shift, -12.5 * 0.3048);
  EXPECT_DOUBLE_EQ(two_point.elevation_scale, 1 / 0.3048);

  t.x_scale = 0;
  t.elevation_scale = 0;
  invert_point_transform(0, t);
  EXPECT_EQ(t.x_scale, 1);
  EXPECT_EQ(t.elevation_scale, 1);
  EXPECT_EQ(t.elevation_shift, -12.5);
  EXPECT_EQ(t.rotation, -37.5);
}

}  // namespace
}  // namespace orvex::geometry

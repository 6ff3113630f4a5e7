// Conversion of the dataset's values to degrees, metres, arc-seconds and ppm, each by its
// own unit; an unknown unit or one without factors gives no value.
#include "qelgrid/projections/epsg_dataset/epsg_unit_conversion.h"

#include "epsg_tables_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

using namespace qelgrid::projections;

constexpr double kEpsgDatasetPi = 3.14159265358979;  // as the dataset gives it

EpsgDefinitionTables epsg_conversion_units() {
  EpsgDefinitionTables t = qelgrid::testing::empty_epsg_tables();
  const auto length = [&](int32_t code, double b, double c) {
    qelgrid::testing::add_epsg_record(t.length_units,
                                      EpsgLengthUnit{code, -1, "", "", "", b / c, b, c});
  };
  length(9001, 1, 1);
  length(9003, 12, 39.37);
  length(1025, 1, 1000);
  length(9005, -1e32, -1e32);  // no factors
  const auto angle = [&](int32_t code, double b, double c) {
    qelgrid::testing::add_epsg_record(t.angle_units, EpsgAngleUnit{code, "", "", b / c, b, c});
  };
  angle(9101, 1, 1);
  angle(9102, kEpsgDatasetPi, 180);
  angle(9104, kEpsgDatasetPi, 648000);
  angle(9105, kEpsgDatasetPi, 200);
  angle(1031, kEpsgDatasetPi, 648000000);
  angle(9109, 1, 1000000);
  angle(9110, -1e32, -1e32);
  angle(9107, -1e32, -1e32);  // degree minute second, no factors
  return t;
}

enum class EpsgConversionTarget { Degrees, Metres, ArcSeconds, Ppm };

struct EpsgConversionCase {
  const char* name;
  EpsgConversionTarget target;
  double value;
  int32_t unit;
  std::optional<double> expected;
};

TEST(EpsgUnitConversion, EachValueByItsOwnUnit) {
  const EpsgConversionCase cases[] = {
      {"degree unchanged", EpsgConversionTarget::Degrees, 46.123456789, 9102, 46.123456789},
      {"packed DMS 46.3 is 46.5", EpsgConversionTarget::Degrees, 46.3, 9110, 46.5},
      {"packed DMS with seconds", EpsgConversionTarget::Degrees, 2.2029752, 9110,
       2 + 20 / 60.0 + 29.752 / 3600},
      {"negative packed DMS", EpsgConversionTarget::Degrees, -0.3, 9110, -0.5},
      {"packed DMS 59 minutes", EpsgConversionTarget::Degrees, 10.59, 9110, 10 + 59 / 60.0},
      {"grads", EpsgConversionTarget::Degrees, 52, 9105, 46.8},
      {"radians", EpsgConversionTarget::Degrees, std::numbers::pi / 2, 9101, 90},
      {"angle unit without factors", EpsgConversionTarget::Degrees, 1, 9107, std::nullopt},
      {"angle unit not in the table", EpsgConversionTarget::Degrees, 1, 9999, std::nullopt},
      {"metre", EpsgConversionTarget::Metres, 500000, 9001, 500000},
      {"US survey foot", EpsgConversionTarget::Metres, 2000000, 9003, 2000000 * 12 / 39.37},
      {"millimetre", EpsgConversionTarget::Metres, 100, 1025, 0.1},
      {"length unit without factors", EpsgConversionTarget::Metres, 1, 9005, std::nullopt},
      {"length unit not in the table", EpsgConversionTarget::Metres, 1, 9999, std::nullopt},
      {"arc-second", EpsgConversionTarget::ArcSeconds, 0.842, 9104, 0.842},
      {"milliarc-second", EpsgConversionTarget::ArcSeconds, 1500, 1031, 1.5},
      {"microradian", EpsgConversionTarget::ArcSeconds, 1, 9109, 0.206264806247},
      {"degree in arc-seconds", EpsgConversionTarget::ArcSeconds, 1, 9102, 3600},
      {"rotation unit not in the table", EpsgConversionTarget::ArcSeconds, 1, 9999, std::nullopt},
      {"ppm", EpsgConversionTarget::Ppm, -20.489, 9202, -20.489},
      {"ppb", EpsgConversionTarget::Ppm, 2000, 1028, 2},
      {"unity", EpsgConversionTarget::Ppm, 1.5e-6, 9201, 1.5},
      {"scale unit unknown", EpsgConversionTarget::Ppm, 1, 9001, std::nullopt},
  };
  const EpsgDefinitionTables t = epsg_conversion_units();
  for (const EpsgConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<double> got;
    switch (c.target) {
      case EpsgConversionTarget::Degrees:
        got = degrees_of(t, c.value, c.unit);
        break;
      case EpsgConversionTarget::Metres:
        got = metres_of(t, c.value, c.unit);
        break;
      case EpsgConversionTarget::ArcSeconds:
        got = arc_seconds_of(t, c.value, c.unit);
        break;
      case EpsgConversionTarget::Ppm:
        got = ppm_of(c.value, c.unit);
        break;
    }
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (c.expected) {
      EXPECT_NEAR(*got, *c.expected, 1e-9 * std::max(1.0, std::abs(*c.expected)));
    }
  }
}

TEST(EpsgUnitConversion, PositionVectorMethodsAreTheOnesWhoseRotationsTurn) {
  for (int32_t code : {9606, 1033, 1037, 1061, 1062, 1063})
    EXPECT_TRUE(is_position_vector_method(code)) << code;
  for (int32_t code : {9607, 1032, 1038, 9603, 9636, 0})
    EXPECT_FALSE(is_position_vector_method(code)) << code;
}

}  // namespace

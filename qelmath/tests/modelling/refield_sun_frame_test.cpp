// The sun's position against the almanac's low-precision formulas, and the frame rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modelling/fieldmodels/frame_rotation.h"
#include "modelling/fieldmodels/geo_recalc.h"
#include "modelling/fieldmodels/sun_position.h"

using namespace qel::fieldmodels;

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Days from 1 January 2000 to 1 January of year y (proleptic Gregorian).
double days_to_year_start(int y) {
  auto civil = [](int yy) {
    yy -= 1;  // days to 1 January of yy, counted from 1 January of year 1
    return 365.0 * yy + yy / 4 - yy / 100 + yy / 400;
  };
  return civil(y) - civil(2000);
}

double angle_diff_deg(double a_rad, double b_rad) {
  return std::remainder(a_rad - b_rad, 2.0 * std::numbers::pi) / kDeg;
}

TEST(RefieldSun, AgreesWithTheAlmanacLowPrecisionSun) {
  for (int year = 1902; year <= 2098; year += 7) {
    for (int day : {1, 80, 172, 266, 355}) {
      const int hour = (year * 7 + day) % 24, minute = 17, second = 41;
      SCOPED_TRACE(year * 1000 + day);
      SunPosition s;
      ASSERT_TRUE(sun_position(year, day, hour, minute, second, s));
      const double fday = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
      const double n = days_to_year_start(year) + (day - 1) + fday - 0.5;  // from J2000.0
      const double l = 280.460 + 0.9856474 * n;
      const double g = (357.528 + 0.9856003 * n) * kDeg;
      const double lam = (l + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kDeg;
      const double eps = (23.439 - 0.0000004 * n) * kDeg;
      const double ra = std::atan2(std::cos(eps) * std::sin(lam), std::cos(lam));
      const double dec = std::asin(std::sin(eps) * std::sin(lam));
      const double gmst_hours = 18.697374558 + 24.06570982441908 * n;
      EXPECT_NEAR(angle_diff_deg(s.sun_dec, dec), 0.0, 0.01);
      EXPECT_NEAR(angle_diff_deg(s.sun_ra, ra), 0.0, 0.01);
      EXPECT_NEAR(angle_diff_deg(s.sidereal, gmst_hours * 15.0 * kDeg), 0.0, 0.01);
      EXPECT_GE(s.sun_lon, 0.0);
      EXPECT_LE(s.sun_lon, 2.0 * std::numbers::pi);
    }
  }
}

TEST(RefieldSun, YearsOutsideTheTheoryWriteNothing) {
  for (int year : {1900, 2100}) {
    SunPosition s{1, 2, 3, 4};
    EXPECT_FALSE(sun_position(year, 100, 12, 0, 0, s));
    EXPECT_EQ(s.sidereal, 1);
    EXPECT_EQ(s.sun_dec, 4);
  }
}

TEST(RefieldFrame, ForwardThenInverseIsTheIdentity) {
  std::array<double, 105> g{}, h{}, rec{};
  geo_recalc(1990, 172, 13, 30, 0, g, h, rec);
  const GeoFrame& fr = geo_frame();
  Matrix3 a{};
  for (size_t i = 0; i < 9; ++i) a[i] = fr[19 + i];
  // Orthonormal rows and the tilt's sine and cosine paired.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double d = 0;
      for (int k = 0; k < 3; ++k)
        d += a[static_cast<size_t>(i + 3 * k)] * a[static_cast<size_t>(j + 3 * k)];
      EXPECT_NEAR(d, i == j ? 1.0 : 0.0, 1e-9);
    }
  }
  EXPECT_NEAR(fr[10] * fr[10] + fr[11] * fr[11], 1.0, 1e-12);
  EXPECT_GE(fr[16], 0.0);
  EXPECT_LE(fr[16], 24.0);
  Vector3 v1{0.3, -1.7, 2.2}, v2{}, back{};
  rotate_frame(v1, v2, 1, a);
  rotate_frame(back, v2, 0, a);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], v1[i], 1e-12);
  // The first row is the sun's direction: the sun lies along the frame's x axis.
  EXPECT_NEAR(std::hypot(v2[0], std::hypot(v2[1], v2[2])), std::hypot(0.3, std::hypot(1.7, 2.2)),
              1e-12);
}

TEST(RefieldFrame, StateResetClearsTheFrame) {
  std::array<double, 105> g{}, h{}, rec{};
  geo_recalc(1980, 10, 0, 0, 0, g, h, rec);
  EXPECT_NE(geo_frame()[1], 0.0);
  reset_geo_frame();
  EXPECT_EQ(geo_frame()[1], 0.0);
}

}  // namespace

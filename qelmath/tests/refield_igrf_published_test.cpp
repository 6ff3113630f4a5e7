// The reference field at points with independently published values.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "qelmath/qel_fieldmodels.h"

namespace {

struct PointResult {
  int32_t status = 0;
  double dec = 0, inc = 0, ftot = 0, ddec = 0, dinc = 0, dftot = 0;
};

PointResult igrf(int32_t coordsys, double date, double lat, double lon, double alt) {
  PointResult r;
  IGRF10(&coordsys, &date, &lat, &lon, &alt, &r.dec, &r.inc, &r.ftot, &r.ddec, &r.dinc, &r.dftot,
         &r.status);
  return r;
}

// North, east and down components from declination, inclination and intensity.
struct Xyz {
  double x, y, z;
};
Xyz components(const PointResult& r) {
  const double k = std::numbers::pi / 180.0;
  const double h = r.ftot * std::cos(r.inc * k);
  return {h * std::cos(r.dec * k), h * std::sin(r.dec * k), r.ftot * std::sin(r.inc * k)};
}

// Published test values of the fourteenth generation (geodetic, altitude in metres).
TEST(RefieldPublished, ComponentsMatchPublishedValues) {
  struct Case {
    double lon, lat, alt, date, x, y, z;
  };
  const Case cases[] = {
      {-43.7, -23.5, 700.0, 1900.0, 24528.6, -3007.6, -6412.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const PointResult r = igrf(1, c.date, c.lat, c.lon, c.alt);
    ASSERT_EQ(r.status, 0);
    const Xyz b = components(r);
    EXPECT_NEAR(b.x, c.x, 0.15);
    EXPECT_NEAR(b.y, c.y, 0.15);
    EXPECT_NEAR(b.z, c.z, 0.15);
  }
}

// A yearly table printed by the model's own program at 59.9 N, 109.9 W, 1.1 km: angles
// to 0.01 degree, intensity to 1 nT, rates to 1 minute or 1 nT per year.
TEST(RefieldPublished, YearlyTableAgreesToItsPrintedDigits) {
  struct Row {
    double date, dec, ddec, inc, dinc, ftot, dftot;
    bool has_dinc;
  };
  const Row rows[] = {
      {1900.5, 33.01, -2, 82.33, 0, 63216, -19, false},
      {1990.5, 21.95, -16, 81.22, -2, 60546, -58, true},
      {2012.5, 14.63, -17, 80.21, -4, 58946, -102, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.date);
    const PointResult r = igrf(1, row.date, 59.9, -109.9, 1100.0);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.dec, row.dec, 0.0051);
    EXPECT_NEAR(r.inc, row.inc, 0.0051);
    EXPECT_NEAR(r.ftot, row.ftot, 0.51);
    EXPECT_NEAR(r.ddec, row.ddec, 0.51);
    if (row.has_dinc) {
      EXPECT_NEAR(r.dinc, row.dinc, 0.51);
    }
    EXPECT_NEAR(r.dftot, row.dftot, 0.51);
  }
}

// Geocentric input at the geocentric position of a geodetic point gives the same
// intensity.
TEST(RefieldPublished, GeocentricAndGeodeticInputAgreeOnIntensity) {
  const double lat = 45.0, h = 0.0;
  // WGS84: geocentric latitude and radius of a point on the spheroid.
  const double a = 6378.137, b = 6356.7523142;
  const double phi = lat * std::numbers::pi / 180.0;
  const double psi = std::atan(b * b / (a * a) * std::tan(phi));
  const double r = std::hypot(a * a * std::cos(phi), b * b * std::sin(phi)) /
                   std::hypot(a * std::cos(phi), b * std::sin(phi));
  const PointResult gd = igrf(1, 1995.5, lat, 10.0, h);
  const PointResult gc = igrf(2, 1995.5, psi * 180.0 / std::numbers::pi, 10.0, r * 1000.0);
  ASSERT_EQ(gd.status, 0);
  ASSERT_EQ(gc.status, 0);
  EXPECT_NEAR(gd.ftot, gc.ftot, 0.5);
}

}  // namespace

// The reference field at points with independently published values.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../support/reference_files.h"
#include "modelling/fieldmodels/igrf_synthesis.h"
#include "qelmath/qel_fieldmodels.h"
#include "support/file_bytes.h"
#include "support/test_data.h"

using namespace qel::fieldmodels;
using namespace qel::reference_files;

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

// NOAA's values of the fourteenth generation at three places (geodetic, altitude in
// metres), as a published test suite of another library lists them.
TEST(RefieldPublished, ComponentsMatchPublishedValues) {
  struct Case {
    const char* place;
    double lon, lat, alt, date, x, y, z;
  };
  const Case cases[] = {
      {"Sao Paulo", -43.7, -23.5, 700.0, 2020.0, 16085.4, -6690.6, -15201.8},
      {"Sao Paulo", -43.7, -23.5, 700.0, 2024.0, 15700.2, -6573.2, -15568.5},
      {"Sao Paulo", -43.7, -23.5, 700.0, 1900.0, 24528.6, -3007.6, -6412.6},
      {"Ulaanbaatar", 106.9, 47.9, 1300.0, decimal_year(2026, 6, 1), 21568.1, -2104.8, 55327.5},
      {"Addis Ababa", 38.7, 9.0, 2355.0, decimal_year(2021, 2, 1), 35605.6, 1421.6, 1788.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + std::to_string(c.date));
    const PointResult r = igrf(1, c.date, c.lat, c.lon, c.alt);
    ASSERT_EQ(r.status, 0);
    const Xyz b = components(r);
    EXPECT_NEAR(b.x, c.x, 0.15);
    EXPECT_NEAR(b.y, c.y, 0.15);
    EXPECT_NEAR(b.z, c.z, 0.15);
  }
}

// The yearly table the official synthesis program prints at one place for 1900.5 to
// 2029.5: every column within its printed digits (angles to 0.01 degree, intensities to
// 1 nT, rates to 1 minute of arc or 1 nT per year).
TEST(RefieldPublished, YearlyTableAgreesToItsPrintedDigits) {
  const std::vector<std::string> lines =
      kestrine::testing::file_lines(kestrine::testing::testdata("igrf/check/go-igrf-set1.txt"));
  ASSERT_GT(lines.size(), 2u);
  const std::vector<std::string> place = words(lines[0]);
  ASSERT_EQ(place.size(), 7u);
  ASSERT_EQ(place[2], "geodetic");
  ASSERT_EQ(place[6], "km");
  const double lat = number(place[1]), lon = number(place[4]), alt_km = number(place[5]);
  int rows = 0;
  for (size_t k = 2; k < lines.size(); ++k) {
    const std::vector<std::string> w = words(lines[k]);
    if (w.empty()) continue;
    ASSERT_EQ(w.size(), 15u) << lines[k];
    double v[15];
    for (size_t i = 0; i < 15; ++i) v[i] = number(w[i]);
    const double date = v[0];
    SCOPED_TRACE(date);
    ++rows;
    const PointResult r = igrf(1, date, lat, lon, alt_km * 1000.0);
    ASSERT_EQ(r.status, 0);
    const IgrfGeneration& gen = igrf14_generation();
    const IgrfVector b = igrf_synth(gen, 0, date, 1, alt_km, 90.0 - lat, lon);
    const IgrfVector s = igrf_synth(gen, 1, date, 1, alt_km, 90.0 - lat, lon);
    const double h = std::hypot(b.x, b.y);
    const double angle = 0.0051, unit = 0.51;
    EXPECT_NEAR(r.dec, v[1], angle);
    EXPECT_NEAR(r.ddec, v[2], unit);
    EXPECT_NEAR(r.inc, v[3], angle);
    EXPECT_NEAR(r.dinc, v[4], unit);
    EXPECT_NEAR(h, v[5], unit);
    EXPECT_NEAR((b.x * s.x + b.y * s.y) / h, v[6], unit);
    EXPECT_NEAR(b.x, v[7], unit);
    EXPECT_NEAR(s.x, v[8], unit);
    EXPECT_NEAR(b.y, v[9], unit);
    EXPECT_NEAR(s.y, v[10], unit);
    EXPECT_NEAR(b.z, v[11], unit);
    EXPECT_NEAR(s.z, v[12], unit);
    EXPECT_NEAR(r.ftot, v[13], unit);
    EXPECT_NEAR(r.dftot, v[14], unit);
  }
  EXPECT_EQ(rows, 130);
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

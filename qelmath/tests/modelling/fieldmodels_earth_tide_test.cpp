// The earth tide: its calendar steps, its values against an independent Newtonian tide
// from an independent ephemeris and against a published Longman value, and its output.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "../support/earth_tide_ephemeris.h"
#include "gridio/text/unit_io.h"
#include "modelling/fieldmodels/earth_tide.h"
#include "qelmath/qel_fieldmodels.h"

namespace {

using qel::fieldmodels::EarthTide;
using qel::fieldmodels::TideInstant;
using qel::fieldmodels::TideStation;

struct TideValues {
  double gtotal = -1.0, gsun = -1.0, gmoon = -1.0;
};

TideValues etide(bool silent, TideInstant w, TideStation s) {
  TideValues v;
  (silent ? ETIDE_SILENT : ETIDE)(&w.year, &w.month, &w.day, &w.hour, &w.minute, &w.zone, &s.lon,
                                  &s.lat, &s.elev, &v.gtotal, &v.gsun, &v.gmoon);
  return v;
}

// Collects the lines written to the library's standard output while alive.
struct CapturedOutput {
  std::vector<std::string> lines;
  CapturedOutput() {
    qel::modelling::set_standard_output([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~CapturedOutput() { qel::modelling::reset_standard_streams(); }
};

TEST(EarthTideCalendar, DayOfYearFollowsTheGregorianLeapRule) {
  struct Case {
    int32_t year, month, day, expected;
  };
  for (const Case c : {Case{2000, 3, 1, 61}, Case{2000, 2, 29, 60}, Case{1900, 3, 1, 60},
                       Case{2015, 12, 31, 365}, Case{2016, 12, 31, 366}, Case{2001, 1, 1, 1}}) {
    EXPECT_EQ(qel::fieldmodels::tide_day_of_year(c.year, c.month, c.day), c.expected)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(EarthTideCalendar, DaysCountFromTheEndOf1899AndZoneGivesUniversalTime) {
  EXPECT_NEAR(qel::fieldmodels::tide_days_from_epoch({1900, 1, 1, 0, 0.0, 0.0}), 0.5, 1e-12);
  // 2000-01-01 12:00 UT is JD 2451545.0; 1899-12-31 12:00 is JD 2415020.0.
  EXPECT_NEAR(qel::fieldmodels::tide_days_from_epoch({2000, 1, 1, 12, 0.0, 0.0}), 36525.0, 1e-9);
  // Leap days counted through the truncations, at and beside the years where a count
  // steps (Julian dates less 2415020).
  struct Case {
    int32_t year, month, day;
    double days;
  };
  for (const Case c :
       {Case{2015, 4, 23, 42115.5}, Case{1901, 1, 1, 365.5}, Case{2001, 1, 1, 36890.5},
        Case{2001, 3, 1, 36949.5}, Case{2100, 3, 1, 73108.5}, Case{2000, 3, 1, 36584.5}}) {
    EXPECT_NEAR(qel::fieldmodels::tide_days_from_epoch({c.year, c.month, c.day, 0, 0.0, 0.0}),
                c.days, 1e-9)
        << c.year << "-" << c.month << "-" << c.day;
  }
  EXPECT_NEAR(qel::fieldmodels::tide_universal_hours({2015, 4, 23, 10, 0.0, 10.0}), 0.0, 1e-12);
  EXPECT_NEAR(qel::fieldmodels::tide_universal_hours({2015, 4, 23, 10, 30.0, -1.5}), 12.0, 1e-9);
  // The same instant told in two zones gives the same tide.
  const EarthTide utc = qel::fieldmodels::earth_tide({2015, 4, 23, 0, 0.0, 0.0}, {10.0, 45.0, 0.0});
  const EarthTide zoned =
      qel::fieldmodels::earth_tide({2015, 4, 23, 10, 0.0, 10.0}, {10.0, 45.0, 0.0});
  EXPECT_NEAR(zoned.gmoon, utc.gmoon, 1e-12);
  EXPECT_NEAR(zoned.gsun, utc.gsun, 1e-12);
}

TEST(EarthTideValues, TotalIsOnePointTwoTimesTheSum) {
  const TideValues v = etide(true, {2010, 7, 14, 6, 17.5, 0.0}, {-70.0, -33.0, 500.0});
  EXPECT_NEAR(v.gtotal, 1.2 * (v.gmoon + v.gsun), 1e-15);
  EXPECT_GT(std::fabs(v.gmoon), 1e-4);
}

TEST(EarthTideValues, MonthOutsideTheTableGivesNaNAndNoLine) {
  for (int32_t month : {0, 13, -1}) {
    CapturedOutput out;
    const TideValues v = etide(false, {2015, month, 1, 0, 0.0, 0.0}, {10.0, 45.0, 0.0});
    EXPECT_TRUE(std::isnan(v.gmoon)) << month;
    EXPECT_TRUE(std::isnan(v.gsun)) << month;
    EXPECT_TRUE(std::isnan(v.gtotal)) << month;
    EXPECT_TRUE(out.lines.empty()) << month;
  }
}

// Longman's published example station (40.7914 N, 282.1414 E, 370 m) at 2015-04-23
// 00:00 UT. An independent implementation of the same formulas reports 0.0324029651 and
// -0.0288682178 mGal with its 1.1575 Love-number factor applied; without the factor the
// values must agree within its rounding of the constants (0.2 uGal).
TEST(EarthTideValues, AgreesWithAPublishedLongmanExample) {
  const TideValues v = etide(true, {2015, 4, 23, 0, 0.0, 0.0}, {282.1414, 40.7914, 370.0});
  EXPECT_NEAR(v.gmoon, 0.0324029651226 / 1.1575, 2.2e-4);
  EXPECT_NEAR(v.gsun, -0.0288682178454 / 1.1575, 1e-4);
  // The values the formulas give as written, to guard against a drift in any constant.
  EXPECT_NEAR(v.gmoon, 0.0281864, 1e-7);
  EXPECT_NEAR(v.gsun, -0.0248764, 1e-7);
  EXPECT_NEAR(v.gtotal, 0.0039720, 1e-7);
}

// The Newtonian vertical tide of a body at a station on a sphere: the outward component of
// GM * ((B - S)/|B - S|^3 - B/|B|^3), in mGal, with positions in metres.
double newtonian_tide(double gm, double body_lon, double body_lat, double body_m, double lon,
                      double lat, double radius_m) {
  const double k = std::numbers::pi / 180.0;
  const std::array<double, 3> b{body_m * std::cos(body_lat * k) * std::cos(body_lon * k),
                                body_m * std::cos(body_lat * k) * std::sin(body_lon * k),
                                body_m * std::sin(body_lat * k)};
  const std::array<double, 3> up{std::cos(lat * k) * std::cos(lon * k),
                                 std::cos(lat * k) * std::sin(lon * k), std::sin(lat * k)};
  std::array<double, 3> d{};
  double dist2 = 0.0;
  for (size_t i = 0; i < 3; ++i) {
    d[i] = b[i] - radius_m * up[i];
    dist2 += d[i] * d[i];
  }
  const double dist3 = std::pow(dist2, 1.5);
  const double b3 = std::pow(body_m, 3.0);
  double g = 0.0;
  for (size_t i = 0; i < 3; ++i) g += gm * (d[i] / dist3 - b[i] / b3) * up[i];
  return g * 1e5;
}

TEST(EarthTideValues, FollowsTheNewtonianTideOfAnIndependentEphemerisForAMonth) {
  constexpr double kGmMoon = 4.9028e12;     // m^3 s^-2
  constexpr double kGmSun = 1.32712440e20;  // m^3 s^-2
  // The ephemeris's lunar distance is counted from the surface.
  constexpr double kEarthRadiusKm = 6371.0;
  struct Site {
    double lat, lon, elev;
  };
  for (const Site site : {Site{45.0, 10.0, 0.0}, Site{-33.9, 18.4, 1000.0}}) {
    double worst_moon = 0.0, worst_sun = 0.0, sum2 = 0.0;
    int32_t n = 0;
    for (const TideEphemerisRow& row : kTideEphemeris) {
      const int32_t day = 1 + n / 24;
      const TideInstant when{2015, day <= 30 ? 4 : 5, day <= 30 ? day : 1, n % 24, 0.0, 0.0};
      const EarthTide tide = qel::fieldmodels::earth_tide(when, {site.lon, site.lat, site.elev});
      const double radius_m = tide.r * 1e9;  // the station's own geocentric distance
      const double moon =
          newtonian_tide(kGmMoon, row.moon_lon, row.moon_lat, (row.moon_km + kEarthRadiusKm) * 1e3,
                         site.lon, site.lat, radius_m);
      const double sun = newtonian_tide(kGmSun, row.sun_lon, row.sun_lat, row.sun_km * 1e3,
                                        site.lon, site.lat, radius_m);
      worst_moon = std::max(worst_moon, std::fabs(tide.gmoon - moon));
      worst_sun = std::max(worst_sun, std::fabs(tide.gsun - sun));
      sum2 += (tide.gmoon - moon) * (tide.gmoon - moon);
      ++n;
    }
    ASSERT_EQ(n, 721);
    SCOPED_TRACE(site.lat);
    EXPECT_LE(worst_moon, 3e-3);           // 3 uGal
    EXPECT_LE(std::sqrt(sum2 / n), 1e-3);  // 1 uGal rms
    EXPECT_LE(worst_sun, 0.5e-3);          // 0.5 uGal
  }
}

TEST(EarthTideOutput, EtideWritesOneLineAndTheSilentFormNone) {
  const TideInstant when{2015, 4, 23, 0, 0.0, 0.0};
  const TideStation where{282.1414, 40.7914, 370.0};
  TideValues loud, silent;
  {
    CapturedOutput out;
    loud = etide(false, when, where);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0].rfind("  etide  ", 0), 0u) << out.lines[0];
    // The latitude in radians and the geocentric distance in 10^9 m follow.
    double phi = 0.0, r = 0.0;
    ASSERT_EQ(std::sscanf(out.lines[0].c_str() + 9, "%lf %lf", &phi, &r), 2) << out.lines[0];
    EXPECT_NEAR(phi, 40.7914 * std::numbers::pi / 180.0, 1e-12);
    EXPECT_NEAR(r, 0.0063694, 1e-6);
  }
  {
    CapturedOutput out;
    silent = etide(true, when, where);
    EXPECT_TRUE(out.lines.empty());
  }
  EXPECT_EQ(loud.gmoon, silent.gmoon);
  EXPECT_EQ(loud.gsun, silent.gsun);
  EXPECT_EQ(loud.gtotal, silent.gtotal);
}

}  // namespace

// The geocentric route against the point synthesis, its degree rule and normalisation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "modelling/fieldmodels/geo_recalc.h"
#include "modelling/fieldmodels/geocentric_field.h"
#include "modelling/fieldmodels/igrf_synthesis.h"
#include "qelmath/qel_fieldmodels.h"

using namespace qel::fieldmodels;

namespace {

struct Prepared {
  std::array<double, 105> g{}, h{}, rec{};
};

Prepared prepare(int year, int day) {
  Prepared p;
  EXPECT_TRUE(geo_recalc(year, day, 0, 0, 0, p.g, p.h, p.rec));
  return p;
}

// BR = -Z, BTHETA = -X, BPHI = Y of the point synthesis in geocentric input.
TEST(RefieldGeocentric, MatchesThePointSynthesisOn1January1990) {
  const Prepared p = prepare(1990, 1);
  const double to_deg = 180.0 / std::numbers::pi;
  for (double r_re : {1.0, 1.1, 2.0}) {
    for (const auto& [colat, lon] :
         {std::pair{0.7, 1.2}, std::pair{2.1, -2.5}, std::pair{1.5, 0.1}}) {
      SCOPED_TRACE(r_re * 100 + colat);
      double br = 0, bt = 0, bp = 0;
      IGRF_GEO(&r_re, &colat, &lon, &br, &bt, &bp, p.g.data(), p.h.data(), p.rec.data());
      const IgrfVector v = igrf_synth(igrf14_generation(), 0, 1990.0, 2, r_re * 6371.2,
                                      colat * to_deg, lon * to_deg);
      EXPECT_NEAR(br, -v.z, 0.05);
      EXPECT_NEAR(bt, -v.x, 0.05);
      EXPECT_NEAR(bp, v.y, 0.05);
    }
  }
}

TEST(RefieldGeocentric, DegreeFallsWithDistance) {
  const std::pair<double, int> cases[] = {{1.0, 13}, {1.5, 13}, {8.0, 6}, {30.0, 3}, {1e12, 3}};
  for (const auto& [r, degree] : cases) EXPECT_EQ(igrf_geo_degree(r), degree) << r;
}

TEST(RefieldGeocentric, NoPositiveDistanceGivesNan) {
  const Prepared p = prepare(1990, 1);
  for (double r : {0.0, -1.0, -2.0, -2.5, std::nan("")}) {
    SCOPED_TRACE(r);
    double colat = 1.0, lon = 0.5, br = 1, bt = 1, bp = 1;
    IGRF_GEO(&r, &colat, &lon, &br, &bt, &bp, p.g.data(), p.h.data(), p.rec.data());
    EXPECT_TRUE(std::isnan(br) && std::isnan(bt) && std::isnan(bp));
  }
}

// On the axis the longitude component is the accumulated sum, its sign reversed south.
TEST(RefieldGeocentric, AxisComponentsAreFiniteAndContinuous) {
  const Prepared p = prepare(1990, 1);
  const double lon = 0.8;
  for (const auto& [axis, near] :
       {std::pair{0.0, 1e-4}, std::pair{std::numbers::pi, std::numbers::pi - 1e-4}}) {
    const GeoFieldComponents a = igrf_geo(1.0, axis, lon, p.g, p.h, p.rec);
    const GeoFieldComponents b = igrf_geo(1.0, near, lon, p.g, p.h, p.rec);
    EXPECT_TRUE(std::isfinite(a.bphi));
    EXPECT_NEAR(a.bphi, b.bphi, 5.0);
    EXPECT_NEAR(a.br, b.br, 5.0);
  }
}

TEST(RefieldGeocentric, NormalisationAndRecursionFactors) {
  EXPECT_DOUBLE_EQ(geo_normalisation_factor(2, 2), 0.8660254037844386);
  EXPECT_DOUBLE_EQ(geo_normalisation_factor(8, 0), 50.2734375);
  EXPECT_DOUBLE_EQ(geo_normalisation_factor(1, 1), 1.0);
  std::array<double, 105> rec{};
  geo_recursion_factors(rec);
  EXPECT_EQ(rec[0], 0.0);
  EXPECT_DOUBLE_EQ(rec[3], double(4.0f / 15.0f));  // degree 2, order 0
}

TEST(RefieldGeocentric, YearsAreLimitedAndMissingSetsRefused) {
  Prepared a, b;
  ASSERT_TRUE(geo_recalc(1950, 1, 0, 0, 0, a.g, a.h, a.rec));
  ASSERT_TRUE(geo_recalc(1965, 1, 0, 0, 0, b.g, b.h, b.rec));
  EXPECT_EQ(a.g, b.g);
  Prepared c;
  c.g.fill(7.0);
  EXPECT_FALSE(geo_recalc(2000, 1, 0, 0, 0, c.g, c.h, c.rec));
  EXPECT_EQ(c.g[5], 7.0);
}

}  // namespace

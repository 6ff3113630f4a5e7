// The geocentric route against the point synthesis, its degree rule and normalisation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../support/reference_files.h"
#include "modelling/fieldmodels/geo_epoch_sets.h"
#include "modelling/fieldmodels/geo_recalc.h"
#include "modelling/fieldmodels/geocentric_field.h"
#include "modelling/fieldmodels/igrf_synthesis.h"
#include "qelmath/qel_fieldmodels.h"

using namespace qel::fieldmodels;
using namespace qel::reference_files;

namespace {

struct Prepared {
  std::array<double, 105> g{}, h{}, rec{};
};

Prepared prepare(int year, int day) {
  Prepared p;
  geo_recalc(year, day, 0, 0, 0, p.g, p.h, p.rec);
  return p;
}

// With the arrays prepared for 1 January 1990, the components equal those of an
// independent program in geocentric input (tests/data/igrf_gmt_geocentric.txt): BR = -Z,
// BTHETA = -X, BPHI = Y; the point synthesis of the same date agrees too.
TEST(RefieldGeocentric, MatchesAnIndependentProgramOn1January1990) {
  const Prepared p = prepare(1990, 1);
  const std::vector<std::string> lines = data_lines(stored_test_file("igrf_gmt_geocentric.txt"));
  ASSERT_EQ(lines.size(), 15u);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const std::vector<std::string> w = words(line);
    ASSERT_EQ(w.size(), 6u);
    double r_re = number(w[0]), colat = number(w[1]), lon = number(w[2]);
    const double x = number(w[3]), y = number(w[4]), z = number(w[5]);
    double br = 0, bt = 0, bp = 0;
    IGRF_GEO(&r_re, &colat, &lon, &br, &bt, &bp, p.g.data(), p.h.data(), p.rec.data());
    EXPECT_NEAR(br, -z, 0.05);
    EXPECT_NEAR(bt, -x, 0.05);
    EXPECT_NEAR(bp, y, 0.05);
    const double to_deg = 180.0 / std::numbers::pi;
    const IgrfVector v =
        igrf_synth(igrf14_generation(), 0, 1990.0, 2, r_re * 6371.2, colat * to_deg, lon * to_deg);
    EXPECT_NEAR(v.x, x, 0.05);
    EXPECT_NEAR(v.z, z, 0.05);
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

// Normalised copy of a built-in epoch set, as the preparation gives it at F2 = 0.
std::array<double, 105> normalised(std::array<double, 105> coef) {
  geo_normalise(coef);
  return coef;
}

TEST(RefieldGeocentric, YearsAreLimitedAndTheLastEpochExtrapolated) {
  const Prepared y1950 = prepare(1950, 1), y1965 = prepare(1965, 1);
  EXPECT_EQ(y1950.g, y1965.g);
  // 1 January of an epoch gives that epoch's set.
  for (int epoch : {1965, 2000, 2005}) {
    SCOPED_TRACE(epoch);
    const Prepared p = prepare(epoch, 1);
    const GeoEpochSet set = geo_epoch_set(epoch);
    EXPECT_EQ(p.g, normalised(set.g));
    EXPECT_EQ(p.h, normalised(set.h));
  }
  // Between 2000 and 2005 the sets are interpolated; g(1,0) lies between the two.
  const Prepared y2003 = prepare(2003, 1);
  EXPECT_LT(y2003.g[1], geo_epoch_set(2005).g[1]);
  EXPECT_GT(y2003.g[1], geo_epoch_set(2000).g[1]);
  // 2030 counts as 2010: five years of the 2005-2010 variation on the 2005.0 set, and
  // the day of the year adds its fraction.
  const Prepared y2030 = prepare(2030, 1), y2010 = prepare(2010, 1);
  EXPECT_EQ(y2030.g, y2010.g);
  EXPECT_EQ(y2010.g, normalised(geo_extrapolated_set(5.0f).g));
  const GeoEpochSet set2005 = geo_epoch_set(2005), moved = geo_extrapolated_set(5.0f);
  EXPECT_DOUBLE_EQ(moved.g[1], set2005.g[1] + 5.0 * double(8.8f));    // g(1,0) 2005-2010: 8.8
  EXPECT_DOUBLE_EQ(moved.h[2], set2005.h[2] + 5.0 * double(-21.3f));  // h(1,1): -21.3
  for (size_t i = 45; i < 105; ++i) EXPECT_EQ(moved.g[i], set2005.g[i]) << i;  // degrees 9-13
  const Prepared mid2008 = prepare(2008, 184);
  EXPECT_EQ(mid2008.g, normalised(geo_extrapolated_set(183.0f / 365.25f - 2005.0f + 2008.0f).g));
}

}  // namespace

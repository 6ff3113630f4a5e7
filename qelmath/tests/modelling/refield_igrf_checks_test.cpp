// Argument checks, date windows, secular variation and the pole of the reference field.
#include <gtest/gtest.h>

#include <cmath>

#include "modelling/fieldmodels/igrf_point.h"
#include "modelling/fieldmodels/igrf_synthesis.h"
#include "qelmath/qel_fieldmodels.h"

using namespace qel::fieldmodels;

namespace {

struct IgrfCall {
  int32_t coordsys;
  double date, lat, lon, alt;
};

TEST(RefieldChecks, FirstFailingCheckSetsStatusAndNothingElse) {
  struct Case {
    IgrfCall call;
    int32_t status;
  };
  const Case cases[] = {
      {{3, 2000.0, 0, 0, 0}, -101},
      {{0, 2035.0001, 91, 400, 0}, -101},
      {{1, 2035.0001, 0, 0, 0}, -102},
      {{1, 1899.9999, 0, 0, 0}, -102},
      {{1, std::nan(""), 0, 0, 0}, -102},
      {{2, 2000.0, 0, 0, 3485000.0}, -103},
      {{2, 2000.0, 91, 400, 3485000.0}, -103},
      {{1, 2000.0, 91, 0, 0}, -104},
      {{1, 2000.0, -90.0001, 400, 0}, -104},
      {{1, 2000.0, 0, 360.5, 0}, -105},
      {{1, 2000.0, 0, -360.5, 0}, -105},
      {{1, 2000.0, 0, 360, 0}, -107},
      {{1, 2000.0, 0, -360, 0}, -107},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    IgrfCall a = c.call;
    double out[6] = {11, 12, 13, 14, 15, 16};
    int32_t status = 5;
    IGRF10(&a.coordsys, &a.date, &a.lat, &a.lon, &a.alt, &out[0], &out[1], &out[2], &out[3],
           &out[4], &out[5], &status);
    EXPECT_EQ(status, c.status);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], 11 + i);
  }
}

TEST(RefieldChecks, SuccessLeavesThePresetStatus) {
  const IgrfCall accepted[] = {
      {2, 2000.0, 0, 0, 3485001.0}, {1, 1900.0, 90, 0, 0},    {1, 2000.0, -90, 0, 0},
      {1, 2000.0, 0, -359.9, 0},    {1, 2014.5, 0, 359.9, 0}, {1, 2025.0, 10, 20, 0},
      {1, 2035.0, -40, 100, 0},
  };
  for (IgrfCall a : accepted) {
    double out[6] = {};
    int32_t status = 42;
    IGRF10(&a.coordsys, &a.date, &a.lat, &a.lon, &a.alt, &out[0], &out[1], &out[2], &out[3],
           &out[4], &out[5], &status);
    EXPECT_EQ(status, 42);
    EXPECT_TRUE(std::isfinite(out[0]) && out[2] > 20000.0);
  }
}

TEST(RefieldChecks, LongitudeWrapsOnceAround) {
  IgrfPointField west, east;
  ASSERT_EQ(igrf_point(1, 2000.0, 30.0, -359.9, 0.0, west), 0);
  ASSERT_EQ(igrf_point(1, 2000.0, 30.0, 0.1, 0.0, east), 0);
  EXPECT_NEAR(west.ftot, east.ftot, 0.01);
  EXPECT_NEAR(west.dec, east.dec, 1e-5);
}

// From 2025.0 the 2025.0 set moves on with the 2025-2030 secular variation, to 2035.0.
TEST(RefieldChecks, LatestDatesExtrapolateTheLastSet) {
  const IgrfGeneration& gen = igrf14_generation();
  const IgrfVector at2025 = igrf_synth(gen, 0, 2025.0, 1, 0.3, 50.0, 20.0);
  const IgrfVector rate = igrf_synth(gen, 1, 2025.0, 1, 0.3, 50.0, 20.0);
  for (double date : {2027.25, 2030.0, 2030.5, 2035.0}) {
    SCOPED_TRACE(date);
    const IgrfVector b = igrf_synth(gen, 0, date, 1, 0.3, 50.0, 20.0);
    EXPECT_NEAR(b.x, at2025.x + (date - 2025.0) * rate.x, 1e-6);
    EXPECT_NEAR(b.y, at2025.y + (date - 2025.0) * rate.y, 1e-6);
    EXPECT_NEAR(b.z, at2025.z + (date - 2025.0) * rate.z, 1e-6);
    const IgrfVector v = igrf_synth(gen, 1, date, 1, 0.3, 50.0, 20.0);
    EXPECT_EQ(v.x, rate.x);
    EXPECT_EQ(v.z, rate.z);
  }
  EXPECT_EQ(igrf_synth(gen, 0, 2035.0001, 1, 0.3, 50.0, 20.0).f, 1.0E8);
  // Seconds before 2025.0 the interpolation from 2020.0 already gives the 2025.0 field.
  const IgrfVector before = igrf_synth(gen, 0, 2025.0 - 1e-7, 1, 0.3, 50.0, 20.0);
  EXPECT_NEAR(before.z, at2025.z, 0.01);
}

TEST(RefieldChecks, DateWindowsPickSetsDegreesAndWeights) {
  struct Case {
    double date;
    bool secular;
    int l0, kt;
    double wa, wb;
  };
  const double w = 0.20000000298023224;
  const Case cases[] = {
      {1900.0, false, 0, 66, 1.0, 0.0},       {1902.5, false, 0, 66, 1.0 - 2.5 * w, 2.5 * w},
      {1994.99, false, 2160, 66, -1, -1},     {1995.0, false, 2280, 105, 1.0, 0.0},
      {2001.0, false, 2475, 105, 1.0 - w, w}, {2001.0, true, 2475, 105, -w, w},
      {2012.5, true, 2865, 105, -w, w},       {2024.9, false, 3255, 105, -1, -1},
      {2025.0, false, 3450, 105, 1.0, 0.0},   {2035.0, false, 3450, 105, 1.0, 10.0},
      {2030.5, true, 3450, 105, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const IgrfWindow win = igrf_window(igrf14_generation(), c.secular, c.date);
    EXPECT_EQ(win.l0, c.l0);
    EXPECT_EQ(win.kt, c.kt);
    if (c.wa >= -0.5) {
      EXPECT_NEAR(win.wa, c.wa, 1e-6);
      EXPECT_NEAR(win.wb, c.wb, 1e-6);
    }
  }
  // Past the last set the window extrapolates from it (the twelfth generation carries one).
  const IgrfWindow late = igrf_window(igrf12_generation(), false, 2017.0);
  EXPECT_EQ(late.l0, 3060);
  EXPECT_DOUBLE_EQ(late.wb, 2.0);
  EXPECT_DOUBLE_EQ(igrf_window(igrf12_generation(), true, 2017.0).wa, 0.0);
}

TEST(RefieldChecks, SecularVariationIsConstantWithinAnInterval) {
  const IgrfGeneration& gen = igrf14_generation();
  const IgrfVector a = igrf_synth(gen, 1, 2001.0, 1, 0.5, 50.0, 30.0);
  const IgrfVector b = igrf_synth(gen, 1, 2004.9, 1, 0.5, 50.0, 30.0);
  const IgrfVector c = igrf_synth(gen, 1, 2005.0, 1, 0.5, 50.0, 30.0);
  EXPECT_DOUBLE_EQ(a.x, b.x);
  EXPECT_DOUBLE_EQ(a.y, b.y);
  EXPECT_DOUBLE_EQ(a.z, b.z);
  EXPECT_GT(std::fabs(a.z - c.z), 0.1);
  // The rate matches the change of the main field across the interval.
  const IgrfVector m0 = igrf_synth(gen, 0, 2000.0, 1, 0.5, 50.0, 30.0);
  const IgrfVector m1 = igrf_synth(gen, 0, 2004.99, 1, 0.5, 50.0, 30.0);
  EXPECT_NEAR((m1.z - m0.z) / 4.99, a.z, 1e-3);
  // So in the last interval before the extrapolation.
  const IgrfVector d = igrf_synth(gen, 1, 2020.0, 1, 0.5, 50.0, 30.0);
  const IgrfVector e = igrf_synth(gen, 1, 2024.99, 1, 0.5, 50.0, 30.0);
  EXPECT_DOUBLE_EQ(d.y, e.y);
  EXPECT_DOUBLE_EQ(d.z, e.z);
}

// Seconds before an epoch the field is already that of the epoch, not the one before.
TEST(RefieldChecks, FieldIsContinuousUpToEachEpoch) {
  const IgrfGeneration& gen = igrf14_generation();
  for (double epoch : {2000.0, 2005.0, 2010.0, 2015.0, 2020.0, 2025.0}) {
    SCOPED_TRACE(epoch);
    const IgrfVector at = igrf_synth(gen, 0, epoch, 1, 0.0, 35.0, 100.0);
    for (double before : {1e-7, 3e-7, 1e-5}) {
      const IgrfVector b = igrf_synth(gen, 0, epoch - before, 1, 0.0, 35.0, 100.0);
      EXPECT_NEAR(b.z, at.z, 0.01);
      EXPECT_NEAR(b.x, at.x, 0.01);
    }
  }
}

// 1994.99 sums degree 10 only; 1995.0 adds degrees 11 to 13 (a few nT at the surface).
TEST(RefieldChecks, DegreeThirteenStartsIn1995) {
  const IgrfGeneration& gen = igrf14_generation();
  const IgrfVector before = igrf_synth(gen, 0, 1994.99, 2, 6371.2, 60.0, 40.0);
  const IgrfVector at = igrf_synth(gen, 0, 1995.0, 2, 6371.2, 60.0, 40.0);
  EXPECT_NEAR(before.f, at.f, 30.0);
  EXPECT_EQ(igrf_window(gen, false, 1994.99).kt, 66);
  EXPECT_EQ(igrf_window(gen, false, 1995.0).kt, 105);
}

// At the pole the east component takes its limit: the declination there is finite and
// continuous with the declination just off the pole along the same meridian.
TEST(RefieldChecks, PoleGivesTheLimitingDeclination) {
  for (double lon : {0.0, 45.0, -120.0}) {
    SCOPED_TRACE(lon);
    IgrfPointField pole, near;
    ASSERT_EQ(igrf_point(1, 2000.0, 90.0, lon, 0.0, pole), 0);
    ASSERT_EQ(igrf_point(1, 2000.0, 89.99999, lon, 0.0, near), 0);
    EXPECT_TRUE(std::isfinite(pole.dec));
    EXPECT_NEAR(pole.dec, near.dec, 0.01);
    EXPECT_NEAR(pole.ftot, near.ftot, 0.1);
  }
}

TEST(RefieldChecks, DegreesAndMinutesConvert) {
  struct Case {
    double x;
    int32_t deg, min;
  };
  const Case cases[] = {
      {-0.5, 0, -30}, {10.9999, 11, 0}, {-12.25, -12, 15}, {0.0, 0, 0}, {45.5, 45, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    int32_t d = 99, m = 99;
    deg_to_degmin(c.x, d, m);
    EXPECT_EQ(d, c.deg);
    EXPECT_EQ(m, c.min);
  }
  EXPECT_DOUBLE_EQ(degmin_to_deg(-10, 30), -10.5);
  EXPECT_DOUBLE_EQ(degmin_to_deg(10, 30), 10.5);
  EXPECT_DOUBLE_EQ(degmin_to_deg(0, -30), -0.5);
}

// The older generations share the definitive sets and differ where their own
// provisional sets begin; each extrapolates its last set for ten years.
TEST(RefieldChecks, OlderGenerationsShareDefinitiveSets) {
  const IgrfVector g14 = igrf_synth(igrf14_generation(), 0, 2003.3, 1, 0.2, 40.0, -70.0);
  const IgrfVector g12 = igrf_synth(igrf12_generation(), 0, 2003.3, 1, 0.2, 40.0, -70.0);
  const IgrfVector g11 = igrf_synth(igrf11_generation(), 0, 2003.3, 1, 0.2, 40.0, -70.0);
  EXPECT_DOUBLE_EQ(g14.f, g12.f);
  EXPECT_DOUBLE_EQ(g14.f, g11.f);
  // A provisional set lies within tens of nT of the definitive one that replaced it.
  struct Case {
    const IgrfGeneration& gen;
    double provisional, last_date;
  };
  const Case cases[] = {{igrf12_generation(), 2015.0, 2025.0},
                        {igrf11_generation(), 2010.0, 2020.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.provisional);
    const IgrfVector p = igrf_synth(c.gen, 0, c.provisional, 1, 0.2, 40.0, -70.0);
    const IgrfVector d = igrf_synth(igrf14_generation(), 0, c.provisional, 1, 0.2, 40.0, -70.0);
    EXPECT_NEAR(p.f, d.f, 30.0);
    EXPECT_NE(p.f, d.f);
    EXPECT_LT(igrf_synth(c.gen, 0, c.last_date, 1, 0.2, 40.0, -70.0).f, 1.0E8);
    EXPECT_EQ(igrf_synth(c.gen, 0, c.last_date + 1e-4, 1, 0.2, 40.0, -70.0).f, 1.0E8);
  }
  // Before its provisional set the eleventh generation interpolates to it.
  const IgrfVector g11_2007 = igrf_synth(igrf11_generation(), 0, 2007.0, 1, 0.2, 40.0, -70.0);
  const IgrfVector g14_2007 = igrf_synth(igrf14_generation(), 0, 2007.0, 1, 0.2, 40.0, -70.0);
  EXPECT_NEAR(g11_2007.f, g14_2007.f, 30.0);
}

}  // namespace

// The fourteenth generation against an independent program's values at random points and
// dates (tests/data/igrf_gmt_points.txt, written by make_igrf_gmt_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/reference_files.h"
#include "modelling/fieldmodels/igrf_synthesis.h"

using namespace qel::fieldmodels;
using namespace qel::reference_files;

namespace {

// That program (gmt 6.4) carries the thirteenth generation: it shares every set up to
// 2015.0 with the fourteenth, so there the two agree to rounding. From 2015.0 on it
// interpolates to its own provisional 2020.0 set and extrapolates the predicted 2020-2025
// variation, which the fourteenth generation replaced by the definitive 2020.0 set and a
// new 2025.0 set; those dates differ by the revision, some tens of nT, and are checked
// against the official program's table and NOAA's values instead.
TEST(RefieldGmtValues, RandomPointsAndDatesAgreeWhereTheGenerationsShareTheirSets) {
  const std::vector<std::string> lines = data_lines(stored_test_file("igrf_gmt_points.txt"));
  ASSERT_EQ(lines.size(), 300u);
  int shared = 0, revised = 0;
  double first = 1e9, last = 0.0;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const std::vector<std::string> w = words(line);
    ASSERT_EQ(w.size(), 8u);
    double v[8];
    for (size_t i = 0; i < 8; ++i) v[i] = number(w[i]);
    const double lon = v[0], lat = v[1], alt_km = v[2], date = v[3];
    first = std::min(first, date);
    last = std::max(last, date);
    const IgrfVector b = igrf_synth(igrf14_generation(), 0, date, 1, alt_km, 90.0 - lat, lon);
    const double diff[] = {b.x - v[4], b.y - v[5], b.z - v[6], b.f - v[7]};
    const bool shares_sets = date < 2015.0;
    (shares_sets ? shared : revised) += 1;
    for (double d : diff) EXPECT_LT(std::fabs(d), shares_sets ? 0.05 : 60.0);
  }
  EXPECT_LT(first, 1905.0);
  EXPECT_GT(last, 2020.0);
  EXPECT_GT(shared, 250);
  EXPECT_GT(revised, 20);
}

}  // namespace

// The band around a dummy value within which cells count as that dummy.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/dummy_values.h"

namespace {

TEST(CommonDummyValues, TwiceTheSinglePrecisionSpacing) {
  const double flt_min = std::numeric_limits<float>::min();
  struct Case {
    double dummy, want;
  } cases[] = {
      {-1.0E32, std::ldexp(1.0, 84)},  // single -1.0E32 lies in [2^106, 2^107)
      {1.0E32, std::ldexp(1.0, 84)},
      {-9999.0, std::ldexp(1.0, -9)},  // [2^13, 2^14)
      {1.0, std::ldexp(1.0, -22)},     // a power of two: the spacing above it
      {0.0, 2 * flt_min},
      {1.0E-40, 2 * flt_min},  // below the normal singles
      {std::numeric_limits<double>::quiet_NaN(), 0.0},
      {-std::numeric_limits<double>::infinity(), 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(qel::dummy_tolerance(c.dummy), c.want) << c.dummy;
}

}  // namespace

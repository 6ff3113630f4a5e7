// File values turned into whole 32-bit numbers: rounded halves to even, and anything a
// Long cannot hold (found by fuzzing the readers: NaN counts, 1e52 record numbers) is an
// overflow the readers report, never an undefined conversion.
#include "util/numbers/locale_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace orvex::util {
namespace {

TEST(WholeLong, RoundsHalvesToEvenWithinTheRange) {
  const std::pair<double, int32_t> cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {2147483647.4, 2147483647}, {-2147483648.0, -2147483647 - 1}};
  for (auto [value, expected] : cases) EXPECT_EQ(whole_long(value), expected) << value;
}

TEST(WholeLong, WhatALongCannotHoldIsAnOverflow) {
  for (double value :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e52,
        2147483647.5, 2147483648.0, -2147483649.0})
    EXPECT_THROW(whole_long(value), std::overflow_error) << value;
}

}  // namespace
}  // namespace orvex::util

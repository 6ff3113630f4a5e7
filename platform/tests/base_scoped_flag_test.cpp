// A scoped flag stands while its scope lives and is put back as it was on every way out.
#include "base/scoped_flag.h"

#include <cstdint>
#include <gtest/gtest.h>

#include <stdexcept>

namespace kestrine::base {
namespace {

TEST(ScopedFlag, StandsForTheScopeAndIsPutBackAsItWas) {
  bool flag = false;
  {
    ScopedFlag outer(flag);
    EXPECT_TRUE(flag);
    {
      ScopedFlag inner(flag);
      EXPECT_TRUE(flag);
    }
    EXPECT_TRUE(flag) << "a nested scope does not end the outer one";
    {
      ScopedFlag lowered(flag, false);
      EXPECT_FALSE(flag);
    }
    EXPECT_TRUE(flag);
  }
  EXPECT_FALSE(flag);
  try {
    ScopedFlag failing(flag);
    throw std::runtime_error("failed while the flag stood");
  } catch (const std::runtime_error&) {
    EXPECT_FALSE(flag) << "a failure does not leave the flag standing";
  }
}

TEST(ScopedFlag, ANumberFlagIsPutBackAsItWas) {
  int16_t busy = 0;
  {
    const ScopedValue<int16_t> outer(busy, -1);
    EXPECT_EQ(busy, -1);
  }
  EXPECT_EQ(busy, 0);
  busy = 3;
  try {
    const ScopedValue<int16_t> failing(busy, -1);
    throw std::runtime_error("failed while the flag stood");
  } catch (const std::runtime_error&) {
    EXPECT_EQ(busy, 3);
  }
}

}  // namespace
}  // namespace kestrine::base

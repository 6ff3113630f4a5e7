// A scoped flag stands while its scope lives and is put back as it was on every way out.
#include "base/scoped_flag.h"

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

}  // namespace
}  // namespace kestrine::base

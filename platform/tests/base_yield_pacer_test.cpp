// A paced loop lets window messages run at its first row and then only once the interval
// has passed, so a fast walk pays for few window passes and a slow one still answers.
#include <gtest/gtest.h>

#include "base/yield_pacer.h"

#include <chrono>
#include <thread>

namespace {

using kestrine::base::YieldPacer;
using namespace std::chrono_literals;

TEST(YieldPacer, FirstAskIsDueThenOnlyAfterTheInterval) {
  YieldPacer every_time(0ms);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(every_time.due());

  YieldPacer hourly(1h);
  EXPECT_TRUE(hourly.due());
  int further = 0;
  for (int i = 0; i < 10000; ++i) further += hourly.due() ? 1 : 0;
  EXPECT_EQ(further, 0);

  YieldPacer short_interval(5ms);
  EXPECT_TRUE(short_interval.due());
  EXPECT_FALSE(short_interval.due());
  std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(short_interval.due());
  EXPECT_FALSE(short_interval.due());
}

}  // namespace

#include "debuglog/profiling_timers.h"
#include "../support/util_test_support.h"

using namespace orvex::util;
using namespace kestrine::debuglog;
using orvex::util::testing::UtilTest;

namespace {

class UtilTimers : public UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    reset_timers();
  }
  int32_t now_ = 1000;
  MillisecondClock clock_ = [this] { return now_; };
};

TEST_F(UtilTimers, StopKeepsTheTimerRunningAndStartKeepsTheTotal) {
  start_timer(3, clock_);
  now_ = 1250;
  stop_timer(3, clock_);
  EXPECT_EQ(debug_log_state().timers[3].total, 250 * timer_scale);
  EXPECT_EQ(debug_log_state().timers[3].start, 1250 * timer_scale);
  EXPECT_EQ(debug_log_state().timers[3].stop, 1250 * timer_scale);
  now_ = 1300;
  stop_timer(3, clock_);  // still running: adds the time since the last stop
  EXPECT_DOUBLE_EQ(timer_total(3), 300);
  now_ = 2000;
  start_timer(3, clock_);  // not idle: total stays
  now_ = 2007;
  stop_timer(3, clock_);
  EXPECT_DOUBLE_EQ(timer_total(3), 307);
}

TEST_F(UtilTimers, ConvertDividesByAThousandAndMakesTheTimerIdle) {
  start_timer(0, clock_);
  now_ += 1234;
  stop_timer(0, clock_);
  convert_timers(0);
  EXPECT_EQ(debug_log_state().timers[0].total, 12340);  // 1.234 s
  EXPECT_EQ(debug_log_state().timers[0].start, timer_idle);
  convert_timers(0);  // twice divides twice, kept to four decimals
  EXPECT_EQ(debug_log_state().timers[0].total, 12);
  EXPECT_DOUBLE_EQ(timer_total(0), 0.0012);

  start_timer(0, clock_);  // idle: the total starts again from 0
  EXPECT_EQ(debug_log_state().timers[0].total, 0);
  now_ += 5;
  stop_timer(0, clock_);
  EXPECT_DOUBLE_EQ(timer_total(0), 5);
}

TEST_F(UtilTimers, ConvertOutsideZeroToSixteenConvertsAll) {
  for (int32_t which : {-1, 17, 16}) {
    reset_timers();
    for (int i = 0; i < timer_count; ++i) {
      start_timer(i, clock_);
      now_ += 2000;
      stop_timer(i, clock_);
    }
    convert_timers(which);
    for (int i = 0; i < timer_count; ++i) {
      const bool converted = which != 16 || i == 16;
      EXPECT_DOUBLE_EQ(timer_total(i), converted ? 2.0 : 2000.0) << which << " " << i;
      EXPECT_EQ(debug_log_state().timers[std::size_t(i)].start == timer_idle, converted);
    }
  }
}

TEST_F(UtilTimers, ResetMakesAllIdleAndStopOnAnIdleTimerAddsNothing) {
  start_timer(5, clock_);
  now_ += 10;
  stop_timer(5, clock_);
  reset_timers();
  for (const auto& t : debug_log_state().timers) {
    EXPECT_EQ(t.total, 0);
    EXPECT_EQ(t.start, timer_idle);
    EXPECT_EQ(t.stop, 0);
  }
  now_ += 10;
  stop_timer(5, clock_);
  EXPECT_EQ(debug_log_state().timers[5].total, 0);
}

}  // namespace

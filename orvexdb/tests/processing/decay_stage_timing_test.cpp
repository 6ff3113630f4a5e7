// Stage timing of long operations with the program's test clock.
#include "../support/decay_test_support.h"

#include "debuglog/debug_log_state.h"
#include "processing/stage_timing.h"
#include "util/runtime/event_pump.h"

namespace orvex::processing::testing {
namespace {

class StageTimingTest : public DecayTest {
 protected:
  void SetUp() override {
    DecayTest::SetUp();
    util::install_event_pump([this] { ++pumped_; });
  }
  void call(int stage, const std::string& name = {}) {
    update_stage_timing(stage, finished_, current_, name, clock_);
  }
  int32_t now_ = 1000;
  kestrine::debuglog::MillisecondClock clock_ = [this] { return now_; };
  int pumped_ = 0;
  std::string finished_ = "old", current_ = "old";
};

TEST_F(StageTimingTest, StagesProgressAndSteps) {
  call(0, "Create database backup ");
  EXPECT_EQ(finished_, "");  // nothing ended before the first stage
  EXPECT_EQ(current_, "Create database backup ");
  now_ += 1000;
  call(20);  // progress calls never restart the clock
  now_ += 2200;
  call(50);
  EXPECT_EQ(current_, "Create database backup 50% 3.20 s");
  call(-7);
  EXPECT_EQ(current_, "Create database backup Stage 7 3.20 s");
  EXPECT_EQ(finished_, "");
  now_ += 1555;
  call(0, "Display database structure ");
  EXPECT_EQ(finished_, "Create database backup 4.76 s");
  EXPECT_EQ(current_, "Display database structure ");
  EXPECT_EQ(pumped_, 5);  // every call yields to pending window messages
}

TEST_F(StageTimingTest, ClockWrapKeepsTheTrueElapsedTime) {
  now_ = 2147483000;
  call(0, "Merge ");
  now_ = static_cast<int32_t>(static_cast<uint32_t>(2147483000) + 2500u);  // past the top
  call(0, "Next ");
  EXPECT_EQ(finished_, "Merge 2.50 s");
  // A restart by the open or merge command without a stage name.
  now_ += 10000;
  restart_stage_clock(clock_);
  now_ += 1000;
  call(0, "Last ");
  EXPECT_EQ(finished_, "Next 1.00 s");
}

}  // namespace
}  // namespace orvex::processing::testing

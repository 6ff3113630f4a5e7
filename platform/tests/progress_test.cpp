#include "progress/progress.h"
#include "progress/recording_progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace kestrine::progress;

namespace {

// Installs a fresh recording service for one test and puts the previous one back.
class ProgressRecording : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = install_progress(record_); }
  void TearDown() override { install_progress(previous_); }
  std::shared_ptr<RecordingProgress> record_ = std::make_shared<RecordingProgress>();
  std::shared_ptr<Progress> previous_;
};

// A long loop as processing code writes it: busy for the scope, a text, a fraction per
// step, a stop between steps. Returns the number of steps done.
int run_steps(int steps) {
  BusyScope busy;
  current_progress().set_text("Gridding line 1");
  int done = 0;
  for (int i = 1; i <= steps; ++i) {
    if (current_progress().cancelled()) break;
    ++done;
    current_progress().set_fraction(double(i) / steps);
  }
  return done;
}

TEST_F(ProgressRecording, RecordsTheReportsOfALoopInOrder) {
  EXPECT_EQ(run_steps(4), 4);
  EXPECT_EQ(record_->texts(), std::vector<std::string>{"Gridding line 1"});
  EXPECT_EQ(record_->fractions(), (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
  const auto& r = record_->records();
  ASSERT_GE(r.size(), 2u);
  EXPECT_EQ(r.front().kind, ProgressRecord::Kind::Busy);
  EXPECT_TRUE(r.front().flag);
  EXPECT_EQ(r.back().kind, ProgressRecord::Kind::Busy);
  EXPECT_FALSE(r.back().flag);
  EXPECT_FALSE(record_->busy());
}

TEST_F(ProgressRecording, AScriptedStopEndsTheLoopAndGoingBusyClearsIt) {
  record_->cancel_after(2);
  EXPECT_EQ(run_steps(10), 2);
  EXPECT_EQ(record_->fractions().size(), 2u);
  // The next piece of work starts afresh.
  EXPECT_EQ(run_steps(3), 3);

  record_->clear();
  record_->set_busy(true);
  record_->request_cancel();
  EXPECT_TRUE(record_->cancelled());
  EXPECT_TRUE(record_->cancelled());
  record_->set_busy(false);
  record_->set_busy(true);
  EXPECT_FALSE(record_->cancelled());
}

TEST_F(ProgressRecording, BusyEndsWhenTheWorkThrows) {
  EXPECT_THROW(
      {
        BusyScope busy;
        EXPECT_TRUE(record_->busy());
        throw std::runtime_error("read error");
      },
      std::runtime_error);
  EXPECT_FALSE(record_->busy());
}

TEST_F(ProgressRecording, NestedWorkStaysBusyUntilTheOutermostScopeEnds) {
  {
    BusyScope outer;
    EXPECT_EQ(run_steps(2), 2);  // opens and closes a scope of its own
    EXPECT_TRUE(record_->busy());
  }
  EXPECT_FALSE(record_->busy());
  int busy_reports = 0;
  for (const auto& r : record_->records()) busy_reports += r.kind == ProgressRecord::Kind::Busy;
  EXPECT_EQ(busy_reports, 2);
}

TEST(ProgressInstall, TheSilentDefaultNeverStopsAndAnEmptyPointerRestoresIt) {
  auto record = std::make_shared<RecordingProgress>();
  auto before = install_progress(record);
  EXPECT_EQ(&current_progress(), record.get());
  install_progress(nullptr);
  EXPECT_NE(&current_progress(), record.get());
  EXPECT_NE(dynamic_cast<SilentProgress*>(&current_progress()), nullptr);
  EXPECT_EQ(run_steps(3), 3);
  EXPECT_TRUE(record->records().empty());
  install_progress(before);
}

TEST(ProgressFraction, ValuesOutsideTheRangeTakeTheNearerEnd) {
  struct Case {
    double given, taken;
  };
  for (const Case& c : {Case{0.4, 0.4}, Case{-0.5, 0}, Case{1.5, 1}, Case{0, 0}, Case{1, 1},
                        Case{std::numeric_limits<double>::quiet_NaN(), 0},
                        Case{std::numeric_limits<double>::infinity(), 1}}) {
    EXPECT_EQ(clamped_fraction(c.given), c.taken) << c.given;
  }
}

}  // namespace

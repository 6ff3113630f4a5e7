// A failure passed over is noted in the debug log and ends only the work it came from;
// running out of memory and failures of another kind go on to the caller.
#include "debuglog/debug_log_state.h"
#include "debuglog/ignore_failure.h"
#include "prompt/scripted_prompt.h"

#include "support/file_bytes.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace kestrine::debuglog {
namespace {

class IgnoreFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_debug_log_state();
    before_ = prompt::install_prompt(prompt_);
    debug_log_state().debug_log_path = (scratch_ / "orvexdb.debug").string();
  }
  void TearDown() override {
    prompt::install_prompt(before_);
    reset_debug_log_state();
  }
  // The log's entries without their CR LF line ends.
  std::vector<std::string> log() const {
    std::vector<std::string> lines = testing::file_lines(debug_log_state().debug_log_path);
    for (std::string& line : lines)
      if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
  }

  testing::ScratchFolder scratch_;
  std::shared_ptr<prompt::ScriptedPrompt> prompt_ = std::make_shared<prompt::ScriptedPrompt>();
  std::shared_ptr<prompt::Prompt> before_;
};

TEST_F(IgnoreFailure, AFailureEndsTheWorkAndIsNotedWithItsReason) {
  debug_log_state().debug_level = 1;
  int done = 0;
  EXPECT_TRUE(ignore_failure("closing the list", [&] { ++done; }));
  EXPECT_FALSE(ignore_failure("closing the list", [&] {
    throw std::runtime_error("database is locked");
    ++done;
  }));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(log(),
            std::vector<std::string>{"1 : Ignored failure (closing the list): database is locked"});
}

TEST_F(IgnoreFailure, NothingIsWrittenWhileTheLogIsOff) {
  EXPECT_FALSE(ignore_failure("optional lookup", [] { throw std::runtime_error("x"); }));
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(IgnoreFailure, ALogThatCannotBeWrittenLosesOnlyTheNote) {
  debug_log_state().debug_level = 1;
  debug_log_state().debug_log_path = (scratch_ / "no-such-folder" / "orvexdb.debug").string();
  EXPECT_FALSE(ignore_failure("clean-up", [] { throw std::runtime_error("x"); }));
}

TEST_F(IgnoreFailure, RunningOutOfMemoryAlwaysReachesTheCaller) {
  debug_log_state().debug_level = 1;
  EXPECT_THROW(ignore_failure("clean-up", [] { throw std::bad_alloc(); }), std::bad_alloc);
  EXPECT_THROW(ignore_failure("clean-up", [] { throw std::bad_array_new_length(); }),
               std::bad_alloc);
  EXPECT_TRUE(log().empty());
}

TEST_F(IgnoreFailure, OnlyTheNamedKindOfFailureIsPassedOver) {
  debug_log_state().debug_level = 1;
  EXPECT_FALSE(
      ignore_failure<std::out_of_range>("no such column", [] { throw std::out_of_range("Size"); }));
  EXPECT_THROW(ignore_failure<std::out_of_range>("no such column",
                                                 [] { throw std::runtime_error("disk full"); }),
               std::runtime_error);
  // A failure that is no std::exception goes on unless it is the kind named.
  struct Other {};
  EXPECT_THROW(ignore_failure("clean-up", [] { throw Other{}; }), Other);
  EXPECT_FALSE(ignore_failure<Other>("step skipped", [] { throw Other{}; }));
  EXPECT_EQ(log(), (std::vector<std::string>{"1 : Ignored failure (no such column): Size",
                                             "2 : Ignored failure (step skipped)"}));
}

}  // namespace
}  // namespace kestrine::debuglog

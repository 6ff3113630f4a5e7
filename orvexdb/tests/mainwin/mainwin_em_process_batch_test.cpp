// The command line's EMPROCESS: each listed line is shown (its node by number, then
// its own Tx line) and its list run; lines that cannot be shown or fail are reported
// and the rest still run.
#include "../support/survey_db_test_support.h"

#include "commands/main_window_services.h"
#include "db/survey_recordsets.h"
#include "display/display_controls.h"
#include "display/node/node_display_state.h"
#include "eminv/run_commands/em_run_commands.h"
#include "mainwin/em_runs/em_process_batch.h"
#include "view/view_state.h"

#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::mainwin {
namespace {

using kestrine::dao::Value;

class EmProcessBatchTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    list_file_tables();
    int32_t status = 0;
    db::open_db_inversion_tables(survey(), status);
    ASSERT_EQ(status, 0);
    db().Execute("INSERT INTO [Inversion Control] (ID, Name, ModelID) VALUES (6, 'C6', 9)");
    prompt_ = std::make_shared<kestrine::prompt::ScriptedPrompt>();
    previous_prompt_ = kestrine::prompt::install_prompt(prompt_);
    runs_services_.run_emlayer_inversion = [this](eminv::EmRunParameters& p) {
      if (p.CurrentLine == fail_line_) throw std::runtime_error("the disk is full");
      runs_.push_back(p);
    };
    commands::main_window_services().set_check_box = [this](std::string_view box, int32_t value) {
      ticks_.push_back(std::string(box) + "=" + std::to_string(value));
    };
    // The node's Tx line list: picking an entry makes it the displayed line.
    display::ListControl& lines = display::display_controls().Combo_Tx_line[0];
    lines.clear();
    for (const char* line : {"All", "T5", "100N", "200"}) lines.add(line);
    lines.on_click = [] {
      view::view_state().selected_tx_lines[0] = display::display_controls().Combo_Tx_line[0].text();
    };
  }
  void TearDown() override {
    kestrine::prompt::install_prompt(previous_prompt_);
    commands::reset_main_window_services();
    display::display_controls().Combo_Tx_line[0].clear();
    display::display_controls().Combo_Tx_line[0].on_click = nullptr;
    view::reset_view_state();
    SurveyDbTest::TearDown();
  }
  void list_entry(const std::string& line, double station) {
    db().Execute(
        "INSERT INTO [Process Control Table] (Line, Station, TimeOffset, AmplitudeScale, "
        "RejectMisfitIncrease, ControlID, InitialModelID) VALUES (?, ?, 0, 1, 1, 6, 9)",
        {Value(line), Value(station)});
  }
  // Lines 100 and 200 have nodes; the node shows another Tx line first.
  int run() {
    return run_emlayer_process(
        [this](const std::string& word) {
          selected_.push_back(word);
          if (word != "100" && word != "200") return false;
          view::view_state().selected_tx_lines[0] = "T5";
          return true;
        },
        runs_services_);
  }

  eminv::EmRunCommandServices runs_services_;
  std::vector<eminv::EmRunParameters> runs_;
  std::vector<std::string> selected_, ticks_;
  std::string fail_line_;
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_;
  std::shared_ptr<kestrine::prompt::Prompt> previous_prompt_;
};

TEST_F(EmProcessBatchTest, EveryLineThatCanBeShownRunsItsListAndTheOthersAreReported) {
  list_entry("100N", 300);
  list_entry("100N", 100);
  list_entry("200", 50);
  list_entry("300", 10);
  list_entry("L7", 10);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(selected_, (std::vector<std::string>{"100", "200", "300", "L7"}));
  EXPECT_EQ(prompt_->texts(), (std::vector<std::string>{"No survey line 300 to display",
                                                        "No survey line L7 to display"}));
  EXPECT_EQ(ticks_, (std::vector<std::string>{"Check_inverted=1", "Check_inverted=1"}));
  ASSERT_EQ(runs_.size(), 2U);
  struct Expected {
    const char* line;
    int32_t count;
  };
  const Expected expected[] = {{"100N", 2}, {"200", 1}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].line);
    const eminv::EmRunParameters& r = runs_[i];
    // The run reads and stores the listed line, not the node's first Tx line.
    EXPECT_EQ(r.CurrentLine, expected[i].line);
    EXPECT_EQ(r.iOpt, 2);
    EXPECT_EQ(r.iFwd, 0);
    EXPECT_EQ(r.iPrev, 0);
    EXPECT_EQ(r.iStart, 1);
    EXPECT_EQ(r.iEnd, expected[i].count);
    EXPECT_EQ(r.istep, 1);
    EXPECT_FLOAT_EQ(r.prevMisfitThreshold, 0);
    EXPECT_FLOAT_EQ(r.timeOffset, 0);
    EXPECT_FLOAT_EQ(r.AmplitudeScale, 1);
    EXPECT_EQ(r.RejectMisfitIncrease, 1);
    EXPECT_EQ(r.iskip, 10);
  }
}

TEST_F(EmProcessBatchTest, AFailingLineIsReportedAndTheNextStillRuns) {
  list_entry("100N", 300);
  list_entry("200", 50);
  fail_line_ = "100N";
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"An error occurred doing the EMPROCESS: the disk is full"});
  ASSERT_EQ(runs_.size(), 1U);
  EXPECT_EQ(runs_[0].CurrentLine, "200");
  // Every line run: a zero status.
  fail_line_.clear();
  runs_.clear();
  prompt_->clear();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(runs_.size(), 2U);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(EmProcessBatchTest, ADatabaseWithoutTheListTableHasNothingToRun) {
  db().Execute("DROP TABLE [Process Control Table]");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(selected_.empty());
  EXPECT_TRUE(runs_.empty());
}

}  // namespace
}  // namespace orvex::mainwin

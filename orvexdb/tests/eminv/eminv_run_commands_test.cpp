// The run items, the forward items and the run panel's buttons, with the run recorded:
// what arms the panel, what each start option passes to the run, and what is refused
// while a run is active.
#include "eminv_records_test_support.h"

#include "eminv/process_control_list.h"
#include "eminv/run_commands/em_run_commands.h"
#include "eminv/run_commands/station_decimation.h"
#include "eminv/run_driver/em_run_state.h"
#include "view/view_state.h"

#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::eminv::testing {
namespace {

using kestrine::prompt::Answer;
using kestrine::prompt::ScriptedPrompt;

class RunCommandsTest : public EmRecordsTest {
 protected:
  void SetUp() override {
    EmRecordsTest::SetUp();
    reset_em_run_state();
    reset_process_control_list();
    view::reset_view_state();
    runs_services_.run_emlayer_inversion = [this](EmRunParameters& p) { runs_.push_back(p); };
    prompt_ = std::make_shared<ScriptedPrompt>(ScriptedPrompt::Mode::Strict);
    previous_prompt_ = kestrine::prompt::install_prompt(prompt_);
    view::ViewState& view = view::view_state();
    view.current_node = 2;
    view.selected_tx_lines[0] = "L1";
    view.plot_point_count = 5;
    view.display_plot_points = {0, 100, 200, 300, 400, 500};
  }
  void TearDown() override {
    kestrine::prompt::install_prompt(previous_prompt_);
    reset_em_run_state();
    reset_process_control_list();
    view::reset_view_state();
    EmRecordsTest::TearDown();
  }
  void add_list_entry(const std::string& line, double station) {
    db().Execute(
        "INSERT INTO [Process Control Table] (Line, Station, TimeOffset, AmplitudeScale, "
        "RejectMisfitIncrease, ControlID, InitialModelID) VALUES (?, ?, 0, 1, 1, 1, 3)",
        {Value(line), Value(station)});
  }
  long list_rows(const std::string& line) {
    return db()
        .OpenRecordset("SELECT COUNT(*) FROM [Process Control Table] WHERE Line = ?", {Value(line)})
        .Fields(0)
        .value()
        .as_long();
  }
  std::vector<std::string> messages() const { return prompt_->texts(); }

  EmRunCommandServices runs_services_;
  std::vector<EmRunParameters> runs_;
  std::shared_ptr<ScriptedPrompt> prompt_;
  std::shared_ptr<kestrine::prompt::Prompt> previous_prompt_;
};

TEST_F(RunCommandsTest, ARunItemArmsThePanelAndStartNeedsAnArmedModeAndAControl) {
  EmRunState& state = em_run_state();
  state.panel.log = "old";
  state.panel.progress_value = 40;
  state.panel.progress_visible = true;
  menu_run_emlayer_inversion(kRunProgressive);
  const EmRunPanel& panel = state.panel;
  EXPECT_TRUE(panel.frame_visible);
  EXPECT_EQ(panel.progress_value, 0);
  EXPECT_FALSE(panel.progress_visible);
  EXPECT_TRUE(panel.log.empty());
  EXPECT_EQ(panel.stop_caption[0], "Start");
  EXPECT_EQ(panel.stop_caption[1], "Pause");
  EXPECT_TRUE(panel.stop_visible[0] && panel.stop_visible[1]);
  EXPECT_FALSE(panel.stop_1_enabled);
  EXPECT_TRUE(panel.skip_visible && panel.done_visible);
  EXPECT_EQ(state.em_run_mode, kRunProgressive);
  EXPECT_TRUE(runs_.empty());

  // Start without an armed mode does nothing; with no control row it says so.
  state.em_run_mode = -1;
  start_run_emlayer_inversion(runs_services_);
  state.em_run_mode = kRunPlain;
  start_run_emlayer_inversion(runs_services_);
  EXPECT_TRUE(runs_.empty());
  EXPECT_EQ(messages(), std::vector<std::string>{"There are no control parameters defined"});
  prompt_->clear();
  menu_emlayer_run_forward_model(0, runs_services_);
  EXPECT_TRUE(runs_.empty());
  EXPECT_EQ(messages(), std::vector<std::string>{"There are no control parameters defined"});
}

TEST_F(RunCommandsTest, EachStartOptionPassesItsRunOrStops) {
  add_control(1, "C1", 1, 1, 1, "1 1");
  add_control(7, "C7", 1, 1, 1, "1 1");
  struct Case {
    const char* name;
    int32_t mode;
    int32_t current;
    int list_entries;
    std::optional<Answer> answer;
    std::optional<std::optional<std::string>> input;
    const char* skip;
    const char* message;
    bool runs;
    int32_t iOpt, iPrev, iStart, iEnd;
    float threshold;
    int32_t iskip;
  };
  const std::optional<std::string> cancel;
  const Case cases[] = {
      {"current station, Yes",
       kRunPlain,
       3,
       0,
       Answer::Yes,
       {},
       "1",
       nullptr,
       true,
       0,
       0,
       3,
       0,
       0,
       1},
      {"current station, No",
       kRunPlain,
       3,
       0,
       Answer::No,
       {},
       "1",
       nullptr,
       true,
       0,
       0,
       0,
       0,
       0,
       1},
      {"first station shown", kRunPlain, 1, 0, {}, {}, "1", nullptr, true, 0, 0, 0, 0, 0, 1},
      {"empty list",
       kRunList,
       1,
       0,
       {},
       {},
       "1",
       "There are no stations in the current list",
       false,
       0,
       0,
       0,
       0,
       0,
       0},
      {"list of three", kRunList, 3, 3, {}, {}, "1", nullptr, true, 2, 0, 1, 3, 0, 1},
      {"progressive empty list",
       kRunProgressiveList,
       1,
       0,
       {},
       {},
       "1",
       "There are no stations in the current list",
       false,
       0,
       0,
       0,
       0,
       0,
       0},
      {"progressive list",
       kRunProgressiveList,
       1,
       2,
       {},
       std::optional<std::string>("2.5"),
       "1",
       nullptr,
       true,
       2,
       1,
       1,
       2,
       2.5F,
       1},
      {"threshold not a number",
       kRunProgressive,
       1,
       0,
       {},
       std::optional<std::string>("abc"),
       "1",
       nullptr,
       false,
       0,
       0,
       0,
       0,
       0,
       0},
      {"threshold cancelled",
       kRunProgressive,
       1,
       0,
       {},
       cancel,
       "1",
       nullptr,
       false,
       0,
       0,
       0,
       0,
       0,
       0},
      {"threshold zero",
       kRunProgressive,
       1,
       0,
       {},
       std::optional<std::string>("0"),
       "1",
       "The threshold must be positive",
       false,
       0,
       0,
       0,
       0,
       0,
       0},
      {"threshold five",
       kRunProgressive,
       1,
       0,
       {},
       std::optional<std::string>("5"),
       "1",
       nullptr,
       true,
       0,
       1,
       0,
       0,
       5,
       1},
      {"skip rounds half to even", kRunPlain, 1, 0, {}, {}, "2.5", nullptr, true, 0, 0, 0, 0, 0, 2},
      {"negative skip", kRunPlain, 1, 0, {}, {}, "-3", nullptr, true, 0, 0, 0, 0, 0, 0},
      {"skip not a number", kRunPlain, 1, 0, {}, {}, "x", nullptr, true, 0, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Process Control Table]");
    for (int i = 0; i < c.list_entries; ++i) add_list_entry("L1", 300.0 - 100 * i);
    add_list_entry("L2", 100);
    runs_.clear();
    prompt_->clear();
    view::view_state().current_plot_point = c.current;
    menu_run_emlayer_inversion(c.mode);
    em_run_state().panel.skip_text = c.skip;
    if (c.answer) prompt_->queue_answer(*c.answer);
    if (c.input) prompt_->queue_input(*c.input);
    start_run_emlayer_inversion(runs_services_);
    EXPECT_EQ(prompt_->unused_answers(), 0U);
    const std::vector<std::string> shown = messages();
    if (c.message) {
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.back(), c.message);
    }
    ASSERT_EQ(runs_.size(), c.runs ? 1U : 0U);
    if (!c.runs) continue;
    const EmRunParameters& r = runs_[0];
    EXPECT_EQ(r.iOpt, c.iOpt);
    EXPECT_EQ(r.iFwd, kInvert);
    EXPECT_EQ(r.iPrev, c.iPrev);
    EXPECT_EQ(r.CurrentLine, "L1");
    EXPECT_EQ(r.ControlID, 1);
    EXPECT_EQ(r.InitialModelID, 3);
    EXPECT_EQ(r.iStart, c.iStart);
    EXPECT_EQ(r.iEnd, c.iEnd);
    EXPECT_EQ(r.istep, 1);
    EXPECT_FLOAT_EQ(r.prevMisfitThreshold, c.threshold);
    EXPECT_FLOAT_EQ(r.timeOffset, 0);
    EXPECT_FLOAT_EQ(r.AmplitudeScale, 1);
    EXPECT_EQ(r.RejectMisfitIncrease, 1);
    EXPECT_EQ(r.iskip, c.iskip);
  }
}

TEST_F(RunCommandsTest, DeletingTheListRemovesOnlyTheLinesRowsAndRunsNothing) {
  add_control(1, "C1", 1, 1, 1, "1 1");
  add_list_entry("L1", 100);
  add_list_entry("L1", 200);
  add_list_entry("L2", 100);
  menu_run_emlayer_inversion(kDeleteList);
  start_run_emlayer_inversion(runs_services_);
  EXPECT_TRUE(runs_.empty());
  EXPECT_EQ(list_rows("L1"), 0);
  EXPECT_EQ(list_rows("L2"), 1);
}

TEST_F(RunCommandsTest, ADatabaseWithoutTheListTableHasNoListToRunOrDelete) {
  add_control(1, "C1", 1, 1, 1, "1 1");
  db().Execute("DROP TABLE [Process Control Table]");
  for (int32_t mode : {kRunList, kRunProgressiveList, kDeleteList}) {
    SCOPED_TRACE(mode);
    prompt_->clear();
    menu_run_emlayer_inversion(mode);
    start_run_emlayer_inversion(runs_services_);
    const std::vector<std::string> expected =
        mode == kDeleteList ? std::vector<std::string>{}
                            : std::vector<std::string>{"There are no stations in the current list"};
    EXPECT_EQ(messages(), expected);
  }
  EXPECT_TRUE(runs_.empty());
}

TEST_F(RunCommandsTest, ForwardItemsRunAtOnceInTheirModes) {
  add_control(4, "C4", 1, 1, 1, "1 1");
  const int32_t modes[] = {1, 2, -1, -2, -3};
  for (int32_t index = 0; index < 5; ++index) {
    SCOPED_TRACE(index);
    runs_.clear();
    view::view_state().current_plot_point = index == 2 ? 4 : 1;
    if (index == 2) prompt_->queue_answer(Answer::Yes);
    menu_emlayer_run_forward_model(index, runs_services_);
    ASSERT_EQ(runs_.size(), 1U);
    const EmRunParameters& r = runs_[0];
    EXPECT_EQ(r.iOpt, 0);
    EXPECT_EQ(r.iFwd, modes[index]);
    EXPECT_EQ(r.iPrev, 0);
    EXPECT_EQ(r.ControlID, 4);
    EXPECT_EQ(r.InitialModelID, 3);
    EXPECT_EQ(r.iStart, index == 2 ? 4 : 0);
    EXPECT_EQ(r.iEnd, 0);
    EXPECT_EQ(r.istep, 1);
    EXPECT_FLOAT_EQ(r.prevMisfitThreshold, 0);
    EXPECT_FLOAT_EQ(r.AmplitudeScale, 1);
    EXPECT_EQ(r.RejectMisfitIncrease, 1);
    EXPECT_EQ(r.iskip, 1);
  }
  EXPECT_EQ(prompt_->unused_answers(), 0U);
  // Forward items do not arm the panel.
  EXPECT_EQ(em_run_state().em_run_mode, -1);
  EXPECT_FALSE(em_run_state().panel.frame_visible);
}

TEST_F(RunCommandsTest, NothingStartsWhileARunIsActive) {
  add_control(1, "C1", 1, 1, 1, "1 1");
  menu_run_emlayer_inversion(kRunPlain);
  EmRunState& state = em_run_state();
  state.run_active = true;
  // Stop during the run leaves "Start" on the button: pressing it starts nothing.
  state.panel.stop_caption[0] = "Stop";
  command_stop_emlayer(0, runs_services_);
  EXPECT_EQ(state.em_run_state, -1);
  EXPECT_EQ(state.panel.stop_caption[0], "Start");
  command_stop_emlayer(0, runs_services_);
  start_run_emlayer_inversion(runs_services_);
  menu_emlayer_run_forward_model(1, runs_services_);
  menu_run_emlayer_inversion(kRunList);
  EXPECT_EQ(state.em_run_mode, kRunPlain);
  menu_emlayer_decimate();
  state.paused_run = EmRunParameters{};
  state.panel.stop_caption[1] = "Resume";
  command_stop_emlayer(1, runs_services_);
  EXPECT_TRUE(runs_.empty());
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(RunCommandsTest, ResumeContinuesThePausedRunAndDoneForgetsIt) {
  add_control(1, "C1", 1, 1, 1, "1 1");
  EmRunState& state = em_run_state();
  EmRunParameters paused;
  paused.iOpt = 2;
  paused.iPrev = 1;
  paused.prevMisfitThreshold = 4;
  paused.CurrentLine = "L1";
  paused.iStart = 3;
  paused.iEnd = 5;
  paused.iskip = 2;
  state.paused_run = paused;
  state.em_resume_station = 3;
  state.panel.stop_caption[1] = "Resume";
  command_stop_emlayer(1, runs_services_);
  ASSERT_EQ(runs_.size(), 1U);
  EXPECT_EQ(runs_[0].iOpt, 2);
  EXPECT_EQ(runs_[0].iPrev, 1);
  EXPECT_FLOAT_EQ(runs_[0].prevMisfitThreshold, 4);
  EXPECT_EQ(runs_[0].iStart, 3);
  EXPECT_EQ(runs_[0].iEnd, 5);
  EXPECT_EQ(state.panel.stop_caption[1], "Pause");
  EXPECT_FALSE(state.paused_run);

  // Done closes the panel and forgets where a paused run stood.
  state.paused_run = paused;
  state.em_resume_station = 3;
  state.panel.frame_visible = true;
  command_done_emlayer_progress();
  EXPECT_FALSE(state.panel.frame_visible);
  EXPECT_EQ(state.em_resume_station, 0);
  EXPECT_FALSE(state.paused_run);
}

}  // namespace
}  // namespace orvex::eminv::testing

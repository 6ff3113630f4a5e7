// The threshold menu's frame over a database: the rule run on every line under the
// node, test mode, the audit row, the messages, the undo item and its snapshot, and a
// failing run that leaves every line as it was.
#include "../support/node_commands_test_support.h"

#include "commands/edit_field_table.h"
#include "commands/quality_commands_state.h"
#include "commands/shell_services.h"
#include "db/readings/current_reading_dataset.h"
#include "display/display_state.h"
#include "processing/nodes/working_copy.h"
#include "thresholds/threshold_menu.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace orvex::thresholds::testing {
namespace {

using kestrine::dao::Value;
using mainwin::testing::Columns;
using mainwin::testing::NodeCommandsTest;

class ThresholdMenuTest : public NodeCommandsTest {
 protected:
  void SetUp() override {
    NodeCommandsTest::SetUp();
    commands::reset_edit_field_table();
    commands::reset_shell_state();
    commands::reset_quality_commands_state();
    db::open_audit_recordset(survey());
    db::reopen_readings_recordset();
    db::open_table_recordset(survey(), survey().saved_flags, "SELECT * FROM [Saved Data Flags]");
    db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
    root = node(0, "Root");
    type = node(root, "Dipole-Dipole Data");
    line1 = node(type, "Line 100N");
    line2 = node(type, "Line 200N");
    r1 = add(line1, 1, true);
    r2 = add(line1, 2, true);
    r3 = add(line1, 2, false);
    r4 = add(line1, 5, true);
    r5 = add(line2, 1, true);
    r6 = add(line2, 2.5, true);
    r7 = add(line2, 3, true);
    view::view_state().current_node = root;
    view::view_state().display_survey_type = 1;
    commands::shell_services().show_edit_data = [this] {
      commands::EditFieldTable& t = commands::edit_field_table();
      titles.push_back(t.edit_dialog_title);
      ASSERT_FALSE(answers.empty()) << "unscripted threshold prompt";
      const std::optional<std::vector<float>> a = answers.front();
      answers.pop_front();
      if (!a) {
        util::util_state().dialog_cancelled = -1;
        return;
      }
      for (size_t i = 0; i < a->size(); ++i) t.edit_field_value[i] = (*a)[i];
    };
    commands::quality_commands_state().services.enable_threshold_undo = [this](bool on) {
      undo_calls.push_back(on);
    };
  }
  void TearDown() override {
    commands::reset_edit_field_table();
    commands::reset_shell_state();
    commands::reset_quality_commands_state();
    NodeCommandsTest::TearDown();
  }
  int32_t add(int32_t line, double nlevel, bool ip) {
    return reading(line, {{"NLevel", Value(nlevel)},
                          {"UseReading", Value(-1)},
                          {"UseRes", Value(-1)},
                          {"UseIP", Value(ip ? -1 : 0)},
                          {"DataMask", Value(0)}});
  }
  // Rule 3 ("N-Level < threshold") with flag "Use IP" and the threshold.
  void nlevel_rule(float t, bool test = false) {
    answers.push_back(std::vector<float>{2, t, test ? 1.0f : 0.0f});
    menu_threshold_value(3, services);
  }
  std::vector<double> ip_flags() {
    std::vector<double> v;
    for (int32_t r : {r1, r2, r3, r4, r5, r6, r7}) v.push_back(number(r, "UseIP"));
    return v;
  }
  std::vector<std::string> audit_actions() {
    std::vector<std::string> rows;
    auto rs = db().OpenRecordset("SELECT Action FROM [Audit Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) rows.push_back(rs.Fields(0).value().as_text());
    return rows;
  }

  std::deque<std::optional<std::vector<float>>> answers;
  std::vector<std::string> titles;
  std::vector<bool> undo_calls;
  int32_t root = 0, type = 0, line1 = 0, line2 = 0;
  int32_t r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0, r6 = 0, r7 = 0;
  const std::vector<double> all_on_but_r3{-1, -1, 0, -1, -1, -1, -1};
};

TEST_F(ThresholdMenuTest, RuleRunsOnEveryLineAndIsAudited) {
  nlevel_rule(3);
  EXPECT_EQ(ip_flags(), (std::vector<double>{0, 0, 0, -1, 0, 0, -1}));
  EXPECT_EQ(number(r1, "UseReading"), -1);  // only the chosen flag
  EXPECT_TRUE(revised(line1));
  EXPECT_TRUE(revised(line2));
  EXPECT_EQ(audit_actions(),
            std::vector<std::string>{
                "Threshold applied to UseIP data using NLevel < 3.00 Number changed: 4"});
  EXPECT_EQ(
      prompt_->texts(),
      std::vector<std::string>{
          "The NLevel data threshold has been applied to the data\rNumber of data flagged: 4"});
  EXPECT_EQ(undo_calls, std::vector<bool>{true});
  EXPECT_TRUE(commands::quality_commands_state().threshold_undo_enabled);
  EXPECT_EQ(shown, (decltype(shown){{"redisplay", root}}));
  EXPECT_EQ(titles, std::vector<std::string>{"Specify the flag to set and the threshold to use"});
}

TEST_F(ThresholdMenuTest, TestModeChangesNothing) {
  nlevel_rule(3, true);
  EXPECT_EQ(ip_flags(), all_on_but_r3);
  EXPECT_FALSE(revised(line1));
  EXPECT_TRUE(audit_actions().empty());
  EXPECT_EQ(
      prompt_->texts(),
      std::vector<std::string>{"Number of readings affected by NLevel data threshold would be: 4"});
  EXPECT_TRUE(undo_calls.empty());
}

TEST_F(ThresholdMenuTest, UndoRestoresTheFlagsBeforeTheLastRun) {
  nlevel_rule(3);
  prompt_->clear();
  menu_threshold_value(0, services);
  EXPECT_EQ(ip_flags(), all_on_but_r3);
  EXPECT_EQ(undo_calls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(commands::quality_commands_state().threshold_undo_enabled);
  auto rs =
      db().OpenRecordset("SELECT COUNT(*) FROM [Saved Data Flags] WHERE Name = 'Pre-threshold'");
  EXPECT_EQ(rs.Fields(0).value().as_long(), 0);
}

TEST_F(ThresholdMenuTest, CancelRefusalTestAndEmptyRunsKeepTheSnapshot) {
  nlevel_rule(2);  // r1 and r5 off
  const std::vector<double> after_first{0, -1, 0, -1, 0, -1, -1};
  ASSERT_EQ(ip_flags(), after_first);
  answers.push_back(std::nullopt);  // cancelled
  menu_threshold_value(3, services);
  nlevel_rule(0);        // refused
  nlevel_rule(3, true);  // test
  nlevel_rule(0.5f);     // changes nothing
  EXPECT_EQ(ip_flags(), after_first);
  EXPECT_EQ(undo_calls, std::vector<bool>{true});
  // The undo still puts back the flags from before the one run that changed them.
  menu_threshold_value(0, services);
  EXPECT_EQ(ip_flags(), all_on_but_r3);
  EXPECT_EQ(audit_actions().back(),
            "Threshold applied to UseIP data using NLevel < 0.50 Number changed: 0");
}

TEST_F(ThresholdMenuTest, FailingRunLeavesEveryLineAsItWas) {
  tree.failing_node = line2;
  nlevel_rule(3);
  EXPECT_EQ(ip_flags(), all_on_but_r3);  // line 1 ran first: rolled back
  EXPECT_FALSE(revised(line1));
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"There was an error applying the threshold"});
  EXPECT_TRUE(audit_actions().empty());
  EXPECT_TRUE(undo_calls.empty());
}

TEST_F(ThresholdMenuTest, NeedsANodeAndForSomeRulesALine) {
  view::view_state().display_survey_type = -1;
  menu_threshold_value(17, services);
  menu_threshold_value(18, services);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>(
                                  2, "This option is only available when a data line is selected"));
  prompt_->clear();
  view::view_state().current_node = -1;
  for (int32_t i = 1; i <= 19; ++i) menu_threshold_value(i, services);
  util::util_state().program_busy = true;
  view::view_state().current_node = root;
  menu_threshold_value(3, services);
  util::util_state().program_busy = false;
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_TRUE(titles.empty());
}

}  // namespace
}  // namespace orvex::thresholds::testing

namespace orvex::thresholds::testing {
namespace {

// The rules that work through their own procedures get the coordinates, the test and
// the threshold the user chose: one dipole-dipole reading whose nearest Tx-Rx electrodes
// are 10 apart in local and 100 apart in map coordinates, with a coupling of 33 %.
TEST_F(ThresholdMenuTest, ProcedureRulesGetTheChosenParameters) {
  db().Execute("DELETE * FROM [Readings Data Table]");
  const double x[4] = {0, -10, 10, 20};  // C1, C2, P1, P2
  Columns columns{{"UseReading", Value(-1)},
                  {"UseRes", Value(-1)},
                  {"UseIP", Value(-1)},
                  {"DataMask", Value(0)},
                  {"SurveyType", Value(1)},
                  {"TxLineNumber", Value(100.0)},
                  {"RxLineNumber", Value(100.0)},
                  {"C1", Value(12.0)},
                  {"P1", Value(10.0)},
                  {"P2", Value(20.0)}};
  const char* const names[4] = {"C1", "C2", "P1", "P2"};
  for (int k = 0; k < 4; ++k) {
    columns.push_back({std::string(names[k]) + "X", Value(x[k])});
    columns.push_back({std::string(names[k]) + "Y", Value(0.0)});
    columns.push_back({"Map" + std::string(names[k]) + "X", Value(x[k] * 10)});
    columns.push_back({"Map" + std::string(names[k]) + "Y", Value(0.0)});
  }
  reading(line1, columns);
  struct Case {
    int32_t index;
    std::vector<float> answers;  // flag, the rule's items, test
    const char* message;
  };
  const Case cases[] = {
      {16, {0, 0, 50, 0, 1}, "Number of readings affected by distance threshold would be: 1"},
      {16, {0, 1, 50, 0, 1}, "Number of readings affected by distance threshold would be: 0"},
      {16, {0, 0, 50, 1, 1}, "Number of readings affected by distance threshold would be: 0"},
      {16, {0, 1, 50, 1, 1}, "Number of readings affected by distance threshold would be: 1"},
      {19, {0, 1, 50, 1}, "Number of readings affected by Coupling data threshold would be: 1"},
      {19, {0, 0, 20, 1}, "Number of readings affected by Coupling data threshold would be: 0"},
      {7,
       {0, 15, 1},
       "Number of readings affected by Unstable electrodes data threshold would be: 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    prompt_->clear();
    answers.push_back(c.answers);
    menu_threshold_value(c.index, services);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
  }
  EXPECT_TRUE(audit_actions().empty());
  EXPECT_TRUE(undo_calls.empty());
}

}  // namespace
}  // namespace orvex::thresholds::testing

namespace orvex::thresholds::testing {
namespace {

// An edited working copy is written back before the rule runs, so the rule sees the
// edit and the copy cannot overwrite the rule's changes later.
TEST_F(ThresholdMenuTest, EditedWorkingCopyIsWrittenBackFirst) {
  processing::create_current_reading_table(id_of(line1));
  db::CurrentReadingDataset& copy = db::current_reading_dataset();
  copy.recordset = db().OpenRecordset("SELECT * FROM [CurReading] WHERE ReadingID = ?",
                                      kestrine::dao::RecordsetType::Dynaset, {Value(r4)});
  copy.is_open = true;
  copy.recordset.Edit();
  copy.recordset.Fields("NLevel") = Value(1.0);
  copy.recordset.Update();
  copy.is_edited = true;
  nlevel_rule(3);
  EXPECT_FALSE(db::current_reading_dataset().is_open);
  EXPECT_EQ(number(r4, "NLevel"), 1);
  EXPECT_EQ(ip_flags(), (std::vector<double>{0, 0, 0, 0, 0, 0, -1}));
  EXPECT_EQ(prompt_->texts().back(),
            "The NLevel data threshold has been applied to the data\rNumber of data flagged: 5");
}

}  // namespace
}  // namespace orvex::thresholds::testing

// The SQL threshold window: the SET list, the refusals, counting, updating and deleting
// per line node under the node shown, the dialect of the user's condition, the condition
// that tries to leave its node, a failing line, the audit row and the caret paste.
#include "../support/node_commands_test_support.h"

#include "thresholds/sql_threshold_window.h"
#include "view/view_state.h"

#include "dao/dao.h"

#include <gtest/gtest.h>

namespace orvex::thresholds::testing {
namespace {

using kestrine::dao::Value;
using kestrine::prompt::Answer;
using mainwin::testing::NodeCommandsTest;

class SqlThresholdWindowTest : public NodeCommandsTest {
 protected:
  void SetUp() override {
    NodeCommandsTest::SetUp();
    db::open_audit_recordset(survey());
    db::reopen_readings_recordset();
    root = node(0, "Root");
    type = node(root, "Dipole-Dipole Data");
    line1 = node(type, "Line 100N");
    line2 = node(type, "Line 200N");
    other_type = node(root, "Pole-Dipole Data");
    other = node(other_type, "Line 300N");
    // Mar 10, Mar 1 and Apr 1 2024 as day numbers from 30 Dec 1899.
    ra = add(line1, "100N", 10, true, 45361);
    rb = add(line1, "105N", 3, false, 45352);
    rc = add(line2, "200N", 6, true, 45383);
    rd = add(other, "300N", 8, true, 45383);
    view::view_state().current_node = type;
  }
  int32_t add(int32_t line, const char* tx, double mx, bool use, double day) {
    return reading(line, {{"TxLine", Value(tx)},
                          {"Mx", Value(mx)},
                          {"UseReading", Value(use ? -1 : 0)},
                          {"UseRes", Value(-1)},
                          {"UseIP", Value(-1)},
                          {"DataMask", Value(0)},
                          {"ReadingDateTime", Value::date(day)}});
  }
  std::string count_of(const std::string& condition) {
    window.Text_query = condition;
    window.Command_test_query_Click(0, services);
    return window.Text_count;
  }
  long readings() { return count("SELECT COUNT(*) FROM [Readings Data Table]"); }
  long count(const std::string& sql) {
    auto rs = db().OpenRecordset(sql);
    return rs.Fields(0).value().as_long();
  }
  std::vector<std::string> audit_actions() {
    std::vector<std::string> rows;
    auto rs = db().OpenRecordset("SELECT Action FROM [Audit Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) rows.push_back(rs.Fields(0).value().as_text());
    return rows;
  }

  SqlThresholdWindow window;
  int32_t root = 0, type = 0, line1 = 0, line2 = 0, other_type = 0, other = 0;
  int32_t ra = 0, rb = 0, rc = 0, rd = 0;
};

TEST(SqlThresholdSetList, ActionBoxes) {
  struct Case {
    std::array<bool, 2> data, res, ip, mask;
    const char* list;
  };
  const Case cases[] = {
      {{true, true}, {}, {}, {}, "UseReading = Yes"},
      {{}, {}, {}, {false, true}, "DataMask = 1"},
      {{}, {}, {false, true}, {false, true}, "UseIP = No, DataMask = 1"},
      {{false, true},
       {true, false},
       {true, true},
       {true, false},
       "UseReading = No, UseRes = Yes, UseIP = Yes, DataMask = 0"},
      {{}, {}, {}, {}, ""},
  };
  for (const Case& c : cases) {
    SqlThresholdWindow w;
    w.Check_repeat_data_use = c.data;
    w.Check_repeat_res_use = c.res;
    w.Check_repeat_IP_use = c.ip;
    w.Check_repeat_mask_use = c.mask;
    EXPECT_EQ(w.set_list(), c.list);
  }
}

TEST_F(SqlThresholdWindowTest, CountsInTheDialectOfTheSystem) {
  struct Case {
    const char* condition;
    const char* count;
  };
  const Case cases[] = {
      {"TxLine LIKE '10*'", "2"},
      {"UseReading = True", "2"},
      {"[Readings Data Table].Mx > 5", "2"},
      {"ReadingDateTime > #03/05/2024#", "2"},
      {"TxLine = \"100N\"", "1"},
      {"Mx > 100", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(count_of(c.condition), c.count);
  }
  // Counting also ignores the action and delete boxes, and changes nothing.
  window.Check_delete_data = true;
  EXPECT_EQ(count_of("Mx > 0"), "3");
  EXPECT_EQ(readings(), 4);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_TRUE(audit_actions().empty());
}

TEST_F(SqlThresholdWindowTest, RefusalsChangeNothing) {
  window.Text_count = "9";
  window.Text_query = "   ";
  window.Command_test_query_Click(1, services);
  EXPECT_EQ(window.Text_count, "");
  EXPECT_TRUE(prompt_->texts().empty());

  window.Text_query = "Mx > 0";
  window.Command_test_query_Click(1, services);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"You have not defined an action to apply"});

  window.Check_delete_data = true;
  prompt_->queue_answer(Answer::No);
  window.Command_test_query_Click(1, services);
  EXPECT_EQ(prompt_->texts().back(), "Confirm that data is to be deleted");
  EXPECT_EQ(readings(), 4);

  // No node on display: nothing at all.
  view::view_state().current_node = -1;
  window.Command_test_query_Click(0, services);
  EXPECT_EQ(window.Text_count, "");
  EXPECT_EQ(prompt_->texts().size(), 2u);
  EXPECT_TRUE(shown.empty());
}

TEST_F(SqlThresholdWindowTest, UpdateStampsAuditsAndRedisplays) {
  window.Text_query = "Mx > 5";
  window.Check_repeat_IP_use = {false, true};
  window.Check_repeat_mask_use = {false, true};
  window.Command_test_query_Click(1, services);
  EXPECT_EQ(number(ra, "UseIP"), 0);
  EXPECT_EQ(number(ra, "DataMask"), 1);
  EXPECT_EQ(number(rc, "UseIP"), 0);
  EXPECT_EQ(number(rb, "UseIP"), -1);
  EXPECT_EQ(number(rd, "UseIP"), -1);  // another node
  EXPECT_EQ(window.Text_count, "2");
  EXPECT_TRUE(revised(line1));
  EXPECT_TRUE(revised(line2));
  EXPECT_FALSE(revised(other));
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The thresholds have been applied"});
  EXPECT_EQ(audit_actions(),
            std::vector<std::string>{
                "SQL threshold applied: UseIP = No, DataMask = 1 where Mx > 5 Number changed: 2"});
  EXPECT_EQ(shown, (decltype(shown){{"redisplay", type}}));
  // The readings recordset was opened again and sees the change.
  EXPECT_TRUE(db::survey_database().readings.open);
}

TEST_F(SqlThresholdWindowTest, DeleteAsksAndRemovesOnlyTheNodesReadings) {
  // A file whose readings all go leaves the file list; one that keeps a reading stays.
  db().Execute("INSERT INTO [Survey Data Files] (SurveyFile) VALUES ('gone.dat')");
  db().Execute("INSERT INTO [Survey Data Files] (SurveyFile) VALUES ('kept.dat')");
  db().Execute(
      "UPDATE [Readings Data Table] SET SurveyFileID = (SELECT ID FROM [Survey Data "
      "Files] WHERE SurveyFile = 'gone.dat') WHERE Mx > 5 AND Owner <> ?",
      {Value(id_of(other))});
  db().Execute(
      "UPDATE [Readings Data Table] SET SurveyFileID = (SELECT ID FROM [Survey Data "
      "Files] WHERE SurveyFile = 'kept.dat') WHERE SurveyFileID IS NULL");
  window.Text_query = "Mx > 5";
  window.Check_delete_data = true;
  prompt_->queue_answer(Answer::Yes);
  window.Command_test_query_Click(1, services);
  EXPECT_EQ(window.Text_count, "2");
  EXPECT_EQ(readings(), 2);
  EXPECT_EQ(number(rd, "Mx"), 8);  // the other node keeps its reading
  EXPECT_FALSE(revised(line1));    // only an update stamps
  EXPECT_EQ(audit_actions(),
            std::vector<std::string>{"SQL threshold deleted data where Mx > 5 Number deleted: 2"});
  EXPECT_EQ(shown, (decltype(shown){{"counts", 0}, {"redisplay", type}}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Survey Data Files] WHERE SurveyFile = 'gone.dat'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Survey Data Files] WHERE SurveyFile = 'kept.dat'"), 1);
}

TEST_F(SqlThresholdWindowTest, ConditionCannotLeaveItsNode) {
  view::view_state().current_node = line1;
  for (const char* condition :
       {"1=1) OR (1=1", "Mx > 0; DELETE * FROM [Readings Data Table]", "Mx > (1"}) {
    SCOPED_TRACE(condition);
    prompt_->clear();
    window.Text_query = condition;
    window.Check_delete_data = true;
    prompt_->queue_answer(Answer::Yes);
    window.Command_test_query_Click(1, services);
    ASSERT_EQ(prompt_->texts().size(), 2u);
    EXPECT_EQ(prompt_->texts()[1].rfind("There was an error in the query: ", 0), 0u);
    EXPECT_EQ(readings(), 4);
    window.Check_delete_data = false;
    EXPECT_EQ(count_of(condition), "");
  }
  // Brackets and parentheses inside literals and names are not structure.
  EXPECT_EQ(count_of("TxLine <> ')' AND [Readings Data Table].Mx > 0"), "2");
  EXPECT_TRUE(audit_actions().empty());
}

TEST_F(SqlThresholdWindowTest, FailingLineRollsTheWholeApplyBack) {
  tree.failing_node = line2;
  window.Text_query = "Mx > 0";
  window.Check_repeat_data_use = {false, true};
  window.Command_test_query_Click(1, services);
  EXPECT_EQ(number(ra, "UseReading"), -1);  // line 1 ran before the failure: rolled back
  EXPECT_FALSE(revised(line1));
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0], "There was an error in the query: the tree failed");
  EXPECT_EQ(window.Text_count, "");
  EXPECT_TRUE(audit_actions().empty());
  // A misspelt column is an error too, not a silent skip.
  tree.failing_node = 0;
  prompt_->clear();
  window.Text_query = "Mxx > 0";
  window.Command_test_query_Click(1, services);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("There was an error in the query: ", 0), 0u);
  EXPECT_EQ(number(ra, "UseReading"), -1);
}

TEST(SqlThresholdPaste, InsertsAtTheCaretWithoutBlanks) {
  struct Case {
    const char* text;
    int32_t caret;
    int32_t name;
    const char* result;
    int32_t caret_after;
  };
  const Case cases[] = {
      {"", 0, 4, "Mx", 2},
      {"ABS() > 1", 4, 1, "ABS(PrimaryVoltage) > 1", 18},
      {" > 5", 0, 11, "NLevel > 5", 6},
      {"Mx > 5 AND ", 11, 7, "Mx > 5 AND TxLine", 17},
      {"unchanged", 3, -1, "unchanged", 3},
  };
  for (const Case& c : cases) {
    SqlThresholdWindow w;
    w.Text_query = c.text;
    w.caret = c.caret;
    w.Combo_data_names = c.name;
    w.Command_paste_name_Click();
    EXPECT_EQ(w.Text_query, c.result);
    EXPECT_EQ(w.caret, c.caret_after);
  }
}

TEST(SqlThresholdHelp, PagesAndFrame) {
  SqlThresholdWindow w;
  EXPECT_STREQ(SqlThresholdWindow::kHelpPages[0], "General");
  EXPECT_STREQ(SqlThresholdWindow::kHelpHeadings[2], "LIKE OPERATOR");
  w.Command_help_query_Click();
  EXPECT_TRUE(w.Frame_help_visible);
  w.Combo_sql_Click(3);
  EXPECT_EQ(w.Combo_sql, 3);
  w.Command_done_help_Click();
  EXPECT_FALSE(w.Frame_help_visible);
}

}  // namespace
}  // namespace orvex::thresholds::testing

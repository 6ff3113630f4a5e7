// "Set Flags" > "On" / "Off": the readings of the lines under the node that match the
// display selection, the audit row, the highlight, the guards, and a failing line that
// leaves every line as it was; "Apply SQL query" opens its window after the working copy
// is written back.
#include "../support/node_commands_test_support.h"

#include "commands/quality_commands_state.h"
#include "mainwin/node_commands/flag_commands.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"

#include <gtest/gtest.h>

#include <map>

namespace orvex::mainwin::testing {
namespace {

using kestrine::dao::Value;

// The highlight of a tree of `count` nodes.
class HighlightTree : public FakeTree {
 public:
  int32_t count = 0;
  std::map<int32_t, bool> lit;
  int32_t NodeCount() const override { return count; }
  bool NodeHilited(int32_t node) const override {
    const auto it = lit.find(node);
    return it != lit.end() && it->second;
  }
  void setNodeHilited(int32_t node, bool on) override { lit[node] = on; }
};

class FlagCommandsTest : public NodeCommandsTest {
 protected:
  void SetUp() override {
    NodeCommandsTest::SetUp();
    commands::reset_quality_commands_state();
    db::open_audit_recordset(survey());
    db::reopen_readings_recordset();
    root = node(0, "Root");
    type = node(root, "Dipole-Dipole Data");
    line1 = node(type, "Line 100N");
    line2 = node(type, "Line 200N");
    match1 = add(line1, 1, 1);
    other_type = add(line1, 2, 1);
    other_data = add(line1, 1, 2);
    match2 = add(line2, 1, 1);
    highlight.count = 4;
    highlight.lit = {{root, true}, {type, true}, {line2, true}};
    commands::quality_commands_state().tree = &highlight;
    view::view_state().current_node = line1;
    view::view_state().display_where_clause = "SurveyType = 1 AND DataType = 1";
  }
  void TearDown() override {
    commands::reset_quality_commands_state();
    view::view_state().display_where_clause.clear();
    NodeCommandsTest::TearDown();
  }
  int32_t add(int32_t line, int32_t survey_type, int32_t data_type) {
    return reading(line, {{"SurveyType", Value(survey_type)},
                          {"DataType", Value(data_type)},
                          {"UseReading", Value(-1)},
                          {"UseRes", Value(-1)},
                          {"UseIP", Value(-1)},
                          {"DataMask", Value(0)}});
  }
  std::vector<double> flags(int32_t r) {
    return {number(r, "UseReading"), number(r, "UseRes"), number(r, "UseIP"),
            number(r, "DataMask")};
  }
  std::vector<std::string> audit_actions() {
    std::vector<std::string> rows;
    auto rs = db().OpenRecordset("SELECT Action FROM [Audit Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) rows.push_back(rs.Fields(0).value().as_text());
    return rows;
  }

  HighlightTree highlight;
  int32_t root = 0, type = 0, line1 = 0, line2 = 0;
  int32_t match1 = 0, other_type = 0, other_data = 0, match2 = 0;
  const std::vector<double> on{-1, -1, -1, 0};
  const std::vector<double> off{0, 0, 0, 1};
};

TEST_F(FlagCommandsTest, OffChangesTheMatchingReadingsOfTheNode) {
  menu_turn_flags_off(0, services);
  EXPECT_EQ(flags(match1), off);
  EXPECT_EQ(flags(other_type), on);
  EXPECT_EQ(flags(other_data), on);
  EXPECT_EQ(flags(match2), on);  // another line
  EXPECT_TRUE(revised(line1));
  EXPECT_FALSE(revised(line2));
  EXPECT_EQ(audit_actions(),
            std::vector<std::string>{"UseReading = No, UseRes = No, UseIP = No, DataMask = 1"});
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The specified flags have been turned off"});
  EXPECT_EQ(shown, (decltype(shown){{"redisplay", line1}}));
  EXPECT_TRUE(highlight.NodeHilited(line1));
  for (int32_t n : {root, type, line2}) EXPECT_FALSE(highlight.NodeHilited(n)) << n;
}

TEST_F(FlagCommandsTest, OnFromTheTypeNodeReachesEveryLine) {
  view::view_state().current_node = type;
  db().Execute("UPDATE [Readings Data Table] SET UseIP = 0, DataMask = 1");
  struct Case {
    int32_t index;
    const char* audit;
    std::vector<double> result;
  };
  const Case cases[] = {
      {3, "UseIP = Yes", {-1, -1, -1, 1}},
      {4, "DataMask = 0", {-1, -1, -1, 0}},
  };
  for (const Case& c : cases) {
    menu_turn_flags_on(c.index, services);
    EXPECT_EQ(flags(match1), c.result);
    EXPECT_EQ(flags(match2), c.result);
    EXPECT_EQ(number(other_type, "UseIP"), 0);
    EXPECT_EQ(audit_actions().back(), c.audit);
  }
  EXPECT_TRUE(revised(line1));
  EXPECT_TRUE(revised(line2));
  EXPECT_EQ(prompt_->texts().back(), "The specified flags have been turned on");
}

TEST_F(FlagCommandsTest, FailingLineLeavesEveryLineAsItWas) {
  view::view_state().current_node = type;
  tree.failing_node = line2;
  menu_turn_flags_off(1, services);
  EXPECT_EQ(flags(match1), on);  // line 1 ran first: rolled back
  EXPECT_FALSE(revised(line1));
  EXPECT_TRUE(audit_actions().empty());
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0], "An error occurred while setting the flags: the tree failed");
}

TEST_F(FlagCommandsTest, GuardsAndTheSqlWindow) {
  view::view_state().current_node = -1;
  menu_turn_flags_off(0, services);
  view::view_state().current_node = line1;
  util::util_state().program_busy = true;
  menu_turn_flags_on(0, services);
  util::util_state().program_busy = false;
  EXPECT_EQ(flags(match1), on);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_TRUE(audit_actions().empty());
  // Without the window the user is told it is missing.
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  menu_SQL();
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The SQL threshold window is not installed"});
  int opened = 0;
  commands::quality_commands_state().services.show_sql_threshold = [&opened] { ++opened; };
  menu_SQL();
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace orvex::mainwin::testing

// The SQL condition rule: its statement, the node restriction that a condition cannot
// escape, test mode as a rolled-back transaction, and the revision dates.
#include "../support/thresholds_test_support.h"

#include "thresholds/threshold_rules.h"

#include <gtest/gtest.h>

namespace orvex::thresholds::testing {
namespace {

class SqlRuleTest : public ThresholdTest {
 protected:
  void SetUp() override {
    ThresholdTest::SetUp();
    a_high = add(line_a, {{"Mx", Value(20.0)}});
    a_low = add(line_a, {{"Mx", Value(5.0)}});
    b_high = add(line_b, {{"Mx", Value(30.0)}});
    b_off = add(line_b, {{"Mx", Value(30.0)}, {"UseIP", Value(false)}});
    own = add(survey_node, {{"Mx", Value(50.0)}});  // a node with children is not examined
    other_line = node(0, "Elsewhere");
    other = add(other_line, {{"Mx", Value(50.0)}});
  }
  int32_t run(const std::string& flag, const std::string& condition, bool test_only, int32_t node,
              int32_t start = 0) {
    numChanged = start;
    error.clear();
    ierr = 7;
    assign_node_thresholds(tree, node, flag, condition, test_only, numChanged, ierr, &error);
    return numChanged;
  }
  std::string all_flags() {
    std::string text;
    for (int32_t id : {a_high, a_low, b_high, b_off, own, other}) text += flags(id) + " ";
    return text;
  }

  int32_t a_high = 0, a_low = 0, b_high = 0, b_off = 0, own = 0, other = 0, other_line = 0;
  int32_t numChanged = 0, ierr = 0;
  std::string error;
};

TEST_F(SqlRuleTest, StatementOfEachFlagForm) {
  const std::string owner = std::to_string(id_of(line_a));
  run("UseIP", "Mx > 10", true, line_a);
  EXPECT_EQ(sql(),
            "UPDATE [Readings Data Table] SET UseIP = No WHERE UseIP = Yes AND (Mx > 10) "
            "AND Owner = " +
                owner);
  run("DataMask", "Mx > 10", true, line_a);
  EXPECT_EQ(sql(),
            "UPDATE [Readings Data Table] SET DataMask = 1 WHERE DataMask = 0 AND (Mx > 10) "
            "AND Owner = " +
                owner);
  EXPECT_EQ(ierr, 0);
}

TEST_F(SqlRuleTest, TestModeCountsWhatARealRunTurnsOffAndChangesNothing) {
  const std::string before = all_flags();
  EXPECT_EQ(run("UseIP", "Mx > 10", true, survey_node, 3), 5);  // adds to the running count
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(all_flags(), before);
  EXPECT_FALSE(revised(line_a));
  EXPECT_EQ(run("UseIP", "Mx > 10", false, survey_node), 2);
  EXPECT_EQ(flags(a_high), "1100");
  EXPECT_EQ(flags(a_low), "1110");
  EXPECT_EQ(flags(b_high), "1100");
  EXPECT_EQ(flags(own), "1110");
  EXPECT_EQ(flags(other), "1110");
}

TEST_F(SqlRuleTest, MaskFormLeavesTheUseFlags) {
  EXPECT_EQ(run("DataMask", "Mx > 10", false, survey_node), 3);  // b_off has no mask yet
  EXPECT_EQ(flags(a_high), "1111");
  EXPECT_EQ(flags(b_off), "1101");
  EXPECT_EQ(run("DataMask", "Mx > 10", false, survey_node), 0);  // masked rows are skipped
}

TEST_F(SqlRuleTest, RevisedFollowsTheRunningCountOfTheWalk) {
  struct Case {
    const char* condition;
    bool a_revised, b_revised;
  } cases[] = {
      {"Mx = 20", true, true},   // only the first leaf fails: both get the date
      {"Mx = 30", false, true},  // the count is still 0 after the first leaf
      {"Mx = 99", false, false},
  };
  for (const Case& c : cases) {
    db().Execute("UPDATE [Survey Structure] SET Revised = Null");
    db().Execute("UPDATE [Readings Data Table] SET UseRes = Yes");
    run("UseRes", c.condition, false, survey_node);
    EXPECT_EQ(revised(line_a), c.a_revised) << c.condition;
    EXPECT_EQ(revised(line_b), c.b_revised) << c.condition;
    EXPECT_FALSE(revised(survey_node)) << c.condition;
  }
}

TEST_F(SqlRuleTest, ConditionsThatWouldEscapeTheNodeAndOtherFlagNamesAreRefused) {
  const std::string before = all_flags();
  struct Case {
    const char* flag;
    const char* condition;
  } cases[] = {
      {"UseIP", "1=1) OR (1=1"},     {"UseIP", "1=1; UPDATE [Readings Data Table] SET UseIP = No"},
      {"UseIP", "Mx > ?"},           {"Owner", "1=1"},
      {"UseIP = No, UseRes", "1=1"}, {"useip", "1=1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.flag, c.condition, false, line_a, 4), 4) << c.flag << " " << c.condition;
    EXPECT_EQ(ierr, -1) << c.condition;
    EXPECT_FALSE(error.empty()) << c.condition;
  }
  EXPECT_EQ(all_flags(), before);
  EXPECT_FALSE(revised(line_a));
}

TEST_F(SqlRuleTest, AnErrorInsideTheWalkLeavesTheDatabaseAsItWas) {
  // CInt overflows on the second leaf only, after the first leaf's rows were updated.
  db().Execute("UPDATE [Readings Data Table] SET Mx = 40000 WHERE ReadingID = ?", {Value(b_high)});
  const std::string before = all_flags();
  for (bool test_only : {true, false}) {
    EXPECT_EQ(run("UseIP", "CInt(Mx) > 10", test_only, survey_node, 2), 2);
    EXPECT_EQ(ierr, -1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(all_flags(), before) << test_only;
    EXPECT_FALSE(revised(line_a));
  }
  // A failing tree node ends the walk the same way.
  tree.failing_node = line_b;
  run("UseIP", "Mx > 10", false, survey_node);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(all_flags(), before);
}

}  // namespace
}  // namespace orvex::thresholds::testing

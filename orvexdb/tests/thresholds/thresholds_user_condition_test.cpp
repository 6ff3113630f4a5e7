// The check of a user's threshold condition: only one closed expression over the
// readings passes, and nothing is run while checking.
#include "../support/survey_db_test_support.h"

#include "thresholds/user_condition.h"

#include <gtest/gtest.h>

namespace orvex::thresholds {
namespace {

class UserConditionTest : public db::testing::SurveyDbTest {};

TEST_F(UserConditionTest, OnlyTheFourFlagNamesAreAccepted) {
  for (const char* name : {"UseReading", "UseRes", "UseIP", "DataMask"})
    EXPECT_TRUE(is_threshold_flag(name)) << name;
  for (const char* name :
       {"", "useip", "UseIP ", "Owner", "UseIP = No, Owner", "[UseIP]", "UseIP; DROP TABLE x"})
    EXPECT_FALSE(is_threshold_flag(name)) << name;
}

TEST_F(UserConditionTest, ClosedConditionsPassAndOthersAreRefusedWithAReason) {
  struct Case {
    const char* condition;
    bool usable;
  };
  const Case cases[] = {
      {"PrimaryVoltage < 0.5", true},
      {"(Mx > 100 OR Mx < -5) AND SD > 3", true},
      {"RxLine = 'L(1'", true},  // a parenthesis inside a text literal is text
      {"UseRes = Yes AND ABS(C1 - P1) > 10", true},
      {"Mx > 1 /* why */", true},
      {"1=1) OR (1=1", false},  // would escape the node restriction
      {"(1=1", false},
      {"1=1)", false},
      {"Mx > 1; DELETE FROM [Readings Data Table]", false},
      {"Mx > ?", false},
      {"Mx > 1 --", false},  // the comment would swallow the closing parenthesis
      {"", false},
      {"   ", false},
      {"NoSuchColumn > 1", false},
      {"Mx >", false},
      {"RxLine = 'open", false},
  };
  for (const Case& c : cases) {
    const std::string problem = user_condition_problem(db(), c.condition);
    EXPECT_EQ(problem.empty(), c.usable) << c.condition << ": " << problem;
  }
}

TEST_F(UserConditionTest, CheckingRunsNothingAndKeepsTheCurrentStatement) {
  const int32_t id = add_reading(8, 1.0);
  kestrine::dao::layer_state().current_sql = "SELECT kept";
  EXPECT_TRUE(user_condition_problem(db(), "Mx > 0").empty());
  EXPECT_EQ(kestrine::dao::layer_state().current_sql, "SELECT kept");
  EXPECT_EQ(row_count("Readings Data Table"), 1);
  EXPECT_GT(id, 0);
  try {
    require_user_condition(db(), "1=1) OR (1=1");
    FAIL() << "an unbalanced condition was accepted";
  } catch (const kestrine::dao::Error& e) {
    EXPECT_EQ(e.number(), kestrine::dao::err::SyntaxError);
    EXPECT_EQ(e.description(), "The condition closes a parenthesis that it did not open");
  }
}

}  // namespace
}  // namespace orvex::thresholds

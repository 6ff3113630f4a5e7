// The angle rule: the across-line angle test at its boundary, the in-line step with the
// chosen flag, test mode, revision dates and a Null in the arithmetic.
#include "../support/thresholds_test_support.h"

#include "thresholds/threshold_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvex::thresholds::testing {
namespace {

class AngleRuleTest : public ThresholdTest {
 protected:
  int32_t geometry(int32_t owner, double tx, double rx, double c1, double p1, double p2,
                   Columns more = {}) {
    Columns c{{"TxLineNumber", Value(tx)},
              {"RxLineNumber", Value(rx)},
              {"C1", Value(c1)},
              {"P1", Value(p1)},
              {"P2", Value(p2)}};
    c.insert(c.end(), more.begin(), more.end());
    return add(owner, c);
  }
  int32_t run(const std::string& flag, float thresh, bool test_only, int32_t node) {
    numChanged = 0;
    ierr = 7;
    apply_angle_thresholds(tree, node, 0, flag, thresh, test_only, numChanged, ierr, &error);
    return numChanged;
  }
  int32_t numChanged = 0, ierr = 0;
  std::string error;
};

TEST_F(AngleRuleTest, WhichReadingsFail) {
  // Lines 100 apart: C1 100 along from P1 sees it at exactly 45 degrees.
  const float theta = static_cast<float>(std::atan(1.0));
  struct Case {
    const char* what;
    double tx, rx, c1, p1, p2;
    bool fails;
  } cases[] = {
      {"a1 equal to the threshold", 200, 100, 100, 0, -50, false},
      {"a2 equal to the threshold", 200, 100, 100, -50, 0, false},
      {"a1 below", 200, 100, 50, 0, -50, true},
      {"a2 below, negative line difference", 100, 200, 0, -200, 10, true},
      {"in-line, C1 inside the dipole", 100, 100, 5, 0, 10, true},
      {"in-line, C1 exactly 5 beyond the end", 100, 100, 15, 0, 10, true},
      {"in-line, C1 exactly 5 before the start", 100, 100, -5, 0, 10, true},
      {"in-line, C1 5.01 beyond", 100, 100, 15.01, 0, 10, false},
      {"in-line, far away", 100, 100, -200, 0, 10, false},
  };
  for (const Case& c : cases) {
    const int32_t line = node(survey_node, c.what);
    const int32_t id = geometry(line, c.tx, c.rx, c.c1, c.p1, c.p2);
    EXPECT_EQ(run("UseReading", theta, true, line), c.fails ? 1 : 0) << c.what;
    EXPECT_EQ(run("UseReading", theta, false, line), c.fails ? 1 : 0) << c.what;
    EXPECT_EQ(ierr, 0) << c.what;
    EXPECT_EQ(flags(id), c.fails ? "0110" : "1110") << c.what;
  }
}

TEST_F(AngleRuleTest, InLineStepTurnsOffTheChosenFlagAndCountsOnlyReadingsThatWereOn) {
  const int32_t inside = geometry(line_a, 100, 100, 5, 0, 10);
  const int32_t already_off = geometry(line_a, 100, 100, 5, 0, 10, {{"UseIP", Value(false)}});
  const int32_t use_off = geometry(line_a, 100, 100, 5, 0, 10, {{"UseReading", Value(false)}});
  const int32_t masked = geometry(line_a, 100, 100, 5, 0, 10, {{"DataMask", Value(1)}});
  EXPECT_EQ(run("UseIP", 1.0f, true, line_a), 3);
  EXPECT_EQ(flags(inside), "1110");  // test mode changed nothing
  EXPECT_EQ(run("UseIP", 1.0f, false, line_a), 3);
  EXPECT_EQ(flags(inside), "1100");
  EXPECT_EQ(flags(already_off), "1100");
  EXPECT_EQ(flags(use_off), "0100");
  EXPECT_EQ(flags(masked), "1101");
  // The mask threshold masks and leaves every use flag as it was.
  EXPECT_EQ(run("DataMask", 1.0f, false, line_a), 3);
  EXPECT_EQ(flags(inside), "1101");
  EXPECT_EQ(flags(use_off), "0101");
  EXPECT_EQ(run("DataMask", 1.0f, false, line_a), 0);
}

TEST_F(AngleRuleTest, EveryLeafVisitedGetsARevisionDateOutsideTestMode) {
  geometry(line_a, 100, 100, -200, 0, 10);  // passes
  const int32_t own = geometry(survey_node, 100, 100, 5, 0, 10);
  run("UseReading", 0.1f, true, survey_node);
  EXPECT_FALSE(revised(line_a));
  EXPECT_EQ(run("UseReading", 0.1f, false, survey_node), 0);
  EXPECT_TRUE(revised(line_a));
  EXPECT_TRUE(revised(line_b));
  EXPECT_FALSE(revised(survey_node));
  EXPECT_EQ(flags(own), "1110");  // the node's own reading is never examined
}

TEST_F(AngleRuleTest, ANullInTheArithmeticFailsAndChangesNothing) {
  const int32_t failing = geometry(line_a, 200, 100, 50, 0, -50);
  const int32_t broken = add(line_b, {{"TxLineNumber", Value(200.0)},
                                      {"RxLineNumber", Value(100.0)},
                                      {"P1", Value(0.0)},
                                      {"P2", Value(1.0)}});
  for (bool test_only : {true, false}) {
    EXPECT_EQ(run("UseReading", 1.0f, test_only, survey_node), 0);
    EXPECT_EQ(ierr, -1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(flags(failing), "1110");
    EXPECT_EQ(flags(broken), "1110");
    EXPECT_FALSE(revised(line_a));
  }
}

}  // namespace
}  // namespace orvex::thresholds::testing

// The threshold rules' questions, checks, conditions and texts, without a database.
#include "thresholds/threshold_rule_table.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::thresholds {
namespace {

// Rule `index` answered with the flag at `flag` and the rule's numbers in order.
RuleRequest answer(int32_t index, std::initializer_list<float> values, int32_t flag = 0,
                   bool test = false) {
  commands::EditFieldTable t;
  prepare_threshold_prompt(index, t);
  t.edit_field_value[0] = static_cast<float>(flag);
  size_t i = 1;
  for (float v : values) t.edit_field_value[i++] = v;
  t.edit_field_value[static_cast<size_t>(t.edit_field_count - 1)] = test ? 1.0f : 0.0f;
  return read_threshold_answers(index, t);
}

TEST(ThresholdRules, ConditionsAndRefusals) {
  struct Case {
    int32_t index;
    float t1, t2;
    const char* condition;
    const char* refusal;
  };
  const Case cases[] = {
      {1, -5, 0, "PrimaryVoltage <= -5.00", ""},
      {2, 0, 0, "", "The absolute Vp must be positive"},
      {2, 0.5f, 0, "ABS(PrimaryVoltage) < 0.50", ""},
      {3, 3, 0, "NLevel < 3.00", ""},
      {3, 0, 0, "", "The threshold value must be positive"},
      {4, 6, 0, "NLevel > 6.00", ""},
      {5, 12.5f, 0, "PseudoDepth < 12.50", ""},
      {6, 100, 0, "PseudoDepth > 100.00", ""},
      {8, 0, 0, "Mx<=0", ""},
      {9, 10, 0, "ApparentResistivity < 10.00", ""},
      {9, 0, 500, "ApparentResistivity > 500.00", ""},
      {9, 10, 500, "ApparentResistivity < 10.00 OR ApparentResistivity > 500.00", ""},
      {9, 0, 0, "", "The min/max resistivity values are invalid"},
      {9, -1, 10, "", "The min/max resistivity values are invalid"},
      {9, 20, 10, "", "The resistivity range is invalid"},
      {9, 10, 10, "", "The resistivity range is invalid"},
      {10, 0, -99999, "Mx < 0.00", ""},
      {10, -99999, 40, "Mx > 40.00", ""},
      {10, -5, 40, "Mx < -5.00 OR Mx > 40.00", ""},
      {10, -99999, -99999, "", "The min/max chargeability values are invalid"},
      {10, 40, -5, "", "The specified chargeability range is invalid"},
      {11, 0, 0, "GeometricFactor=0", ""},
      {12, 0, 0, "GeometricFactor*PrimaryVoltage < 0", ""},
      {13, 0, 0, "ReadingSense = 0", ""},
      {15, 0, 0, "(SurveyType = 2 or SurveyType = 5) AND (C1-P1)*(P2-C1) >= 0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    std::string refusal;
    EXPECT_EQ(threshold_condition(c.index, c.t1, c.t2, refusal), c.condition);
    EXPECT_EQ(refusal, c.refusal);
  }
}

TEST(ThresholdRules, ProcedureRulesRefuseNonPositiveValues) {
  struct Case {
    int32_t index;
    std::initializer_list<float> values;
    const char* refusal;
  };
  const Case cases[] = {
      {7, {0}, "The angle must be positive"},
      {16, {0, 0, 0}, "The distance must be positive"},
      {17, {0}, "The % difference must be positive"},
      {18, {0}, "The % difference must be positive"},
      {19, {0, 0}, "The percentage coupling must be positive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(answer(c.index, c.values).refusal, c.refusal);
  }
  const RuleRequest angle = answer(7, {15});
  EXPECT_EQ(angle.refusal, "");
  EXPECT_EQ(angle.work, RuleWork::Angle);
  EXPECT_NEAR(angle.value, 15 / 57.29577951, 1e-6);
  const RuleRequest distance = answer(16, {1, 25, 1}, 3, true);
  EXPECT_EQ(distance.flag, "DataMask");
  EXPECT_EQ(distance.coordinates, 1);
  EXPECT_EQ(distance.distance_test, 1);
  EXPECT_EQ(distance.value, 25);
  EXPECT_TRUE(distance.test);
  EXPECT_EQ(answer(17, {20}).reciprocal_mode, 1);
  EXPECT_EQ(answer(18, {5}).reciprocal_mode, 2);
  const RuleRequest coupling = answer(19, {0, 5}, 1);
  EXPECT_EQ(coupling.flag, "UseRes");
  EXPECT_EQ(coupling.coordinates, 0);
  EXPECT_EQ(coupling.value, 5);
}

TEST(ThresholdRules, PromptItemsAndInitialFlag) {
  for (int32_t index = 1; index <= kThresholdRuleCount; ++index) {
    SCOPED_TRACE(index);
    commands::EditFieldTable t;
    prepare_threshold_prompt(index, t);
    const bool ip_first =
        index == 3 || index == 4 || index == 5 || index == 6 || index == 8 || index == 10;
    EXPECT_EQ(t.edit_field_label[0], "Flag to turn off");
    EXPECT_EQ(t.edit_field_value[0], ip_first ? 2.0f : 0.0f);
    const std::string& flags = t.edit_field_text[0];
    EXPECT_EQ(flags.find(ip_first ? "*Use IP" : "*Use Reading") != std::string::npos, true);
    EXPECT_EQ(flags.find("Mask") != std::string::npos, index != 9 && index != 10);
    const auto last = static_cast<size_t>(t.edit_field_count - 1);
    EXPECT_EQ(t.edit_field_label[last], "Test Number Flagged");
    EXPECT_EQ(t.edit_field_type[last], 3);
    EXPECT_EQ(t.edit_field_value[last], 0.0f);
  }
  commands::EditFieldTable t;
  prepare_threshold_prompt(8, t);
  EXPECT_EQ(t.edit_dialog_title, "Specify the flag to set for values with Mx < 0");
  EXPECT_EQ(t.edit_field_count, 2);
  prepare_threshold_prompt(19, t);
  EXPECT_EQ(t.edit_field_label[2], "Minimum coupling (5%)");
  EXPECT_EQ(t.edit_field_min[2], 0.0f);
  EXPECT_EQ(t.edit_field_max[2], 100.0f);
  EXPECT_EQ(t.edit_field_value[2], 5.0f);
  prepare_threshold_prompt(10, t);
  EXPECT_EQ(t.edit_dialog_title, "Specify the flag to set and the threshold to use");
  EXPECT_EQ(t.edit_field_value[1], -99999.0f);
  EXPECT_EQ(t.edit_field_info[1],
            "Set the minimum acceptable chargeability value. Use -99999 to ignore.");
  EXPECT_EQ(threshold_rule(9).caption, std::string("Resisitivity range"));
}

TEST(ThresholdRules, AuditAndResultTexts) {
  const RuleRequest nlevel = answer(3, {3}, 2);
  EXPECT_EQ(threshold_audit_text(3, nlevel, 4),
            "Threshold applied to UseIP data using NLevel < 3.00 Number changed: 4");
  EXPECT_EQ(threshold_result_text(3, nlevel, 4),
            "The NLevel data threshold has been applied to the data\rNumber of data flagged: 4");
  const RuleRequest test = answer(3, {3}, 2, true);
  EXPECT_EQ(threshold_result_text(3, test, 4),
            "Number of readings affected by NLevel data threshold would be: 4");
  const RuleRequest distance = answer(16, {0, 12.25f, 0});
  EXPECT_EQ(
      threshold_audit_text(16, distance, 2),
      "Distance threshold applied to UseReading data using Threshold 12.3. Number changed: 2");
  EXPECT_EQ(threshold_result_text(16, distance, 2),
            "The distance threshold has been applied to the data\rNumber of data flagged: 2");
  const RuleRequest reciprocal = answer(18, {5}, 0, true);
  EXPECT_EQ(threshold_result_text(18, reciprocal, 7),
            "Number of readings affected by Reciprocal threshold would be: 7");
  EXPECT_EQ(
      threshold_audit_text(17, answer(17, {20}), 0),
      "Reciprocal threshold applied to UseReading data using Threshold 20.0. Number changed: 0");
  EXPECT_EQ(threshold_audit_text(7, answer(7, {15}), 1),
            "Angle threshold applied to UseReading data using Threshold 0.3. Number changed: 1");
  EXPECT_EQ(threshold_result_text(19, answer(19, {0, 5}), 1),
            "The Coupling data threshold has been applied to the data\rNumber of data flagged: 1");
}

}  // namespace
}  // namespace orvex::thresholds

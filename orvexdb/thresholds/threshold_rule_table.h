// The nineteen threshold rules of "Current Node" > "Threshold using ...": what each asks
// in the "Edit Data" dialog, how its answers are checked and turned into the condition
// or the parameters of its rule procedure, and the texts of its audit row and messages.
// The menu handler that runs them is in threshold_menu.h.
#pragma once

#include "commands/edit_field_table.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvex::thresholds {

inline constexpr int32_t kThresholdRuleCount = 19;

// How a rule does its work.
enum class RuleWork {
  Condition,   // an SQL condition through the node walk of assign_node_thresholds
  Angle,       // apply_angle_thresholds
  Distance,    // apply_distance_threshold
  Reciprocal,  // apply_reciprocal_thresholds on the display cells
  Coupling,    // apply_coupling_threshold
};

// One question of a rule after the flag choice.
struct RulePromptItem {
  const char* label;
  int32_t kind;  // 0 number, 2 choice list
  float value;
  float min;  // -99999: no bound
  float max;
  const char* help;  // nullptr: none
  const char* list;  // choice lists only
};

struct ThresholdRule {
  const char* caption;         // the menu caption
  const char* dialog_caption;  // nullptr: the shared caption
  const char* flag_list;       // nullptr: the shared list (Use IP first chosen)
  std::array<RulePromptItem, 3> items;
  int32_t item_count;
  RuleWork work;
  const char* display_name;  // the name in the shared messages
};

// Rule 1 to 19.
const ThresholdRule& threshold_rule(int32_t index);

// Fills the edit field table with the rule's questions: the flag choice, the rule's own
// items and "Test Number Flagged" last.
void prepare_threshold_prompt(int32_t index, commands::EditFieldTable& table);

// A rule's answers, checked.
struct RuleRequest {
  std::string refusal;  // not empty: the message that refuses the input
  std::string flag;     // UseReading, UseRes, UseIP or DataMask
  RuleWork work = RuleWork::Condition;
  std::string condition;        // Condition rules
  float value = 0;              // the threshold (angle in radians for rule 7)
  int32_t coordinates = 0;      // 0 local, 1 map (rules 16 and 19)
  int32_t distance_test = 0;    // 0 remove when closer, 1 remove when further (rule 16)
  int16_t reciprocal_mode = 0;  // 1 spread, 2 reciprocal difference (rules 17, 18)
  bool test = false;
};

// Reads the answers of rule `index` from the table filled by prepare_threshold_prompt.
RuleRequest read_threshold_answers(int32_t index, const commands::EditFieldTable& table);

// The condition of a condition rule from its numbers (t2 for rules 9 and 10 only); an
// empty text with `refusal` set when the numbers are refused.
std::string threshold_condition(int32_t index, float t1, float t2, std::string& refusal);

// The audit action of a run that changed `count` readings.
std::string threshold_audit_text(int32_t index, const RuleRequest& request, long count);
// The message after a run: what a test found, or what was applied.
std::string threshold_result_text(int32_t index, const RuleRequest& request, long count);

}  // namespace orvex::thresholds

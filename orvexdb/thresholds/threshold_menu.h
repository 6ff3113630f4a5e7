// "Current Node" > "Threshold using ...": the Click handler of menu_threshold_value. Item
// 0 undoes the last threshold run; items 1 to 19 run the threshold rules of
// threshold_rule_table.h in one frame: the prompt, the checks, the snapshot "Pre-threshold"
// taken with the run (never for a cancelled, refused or test run), the rule in one
// transaction, the audit row, the redisplay and the result message.
#pragma once

#include "commands/node_commands_state.h"
#include "thresholds/threshold_rule_table.h"

#include <cstdint>

namespace orvex::thresholds {

// What a rule procedure reported.
struct RuleOutcome {
  long changed = 0;    // readings turned off (in test mode: that would be)
  int32_t status = 0;  // 0 success, -1 failure
};

// Runs the rule's procedure from tree node `node` inside one transaction: for a real
// run the snapshot "Pre-threshold" is saved first and everything is committed only when
// readings changed; a test run, a failure and a run that changed nothing are rolled back
// whole, so the snapshot stays the one the undo item refers to.
RuleOutcome run_threshold_rule(const RuleRequest& request, int32_t node);

void menu_threshold_value(int32_t index, const commands::NodeCommandServices& services =
                                             commands::program_node_command_services());

}  // namespace orvex::thresholds

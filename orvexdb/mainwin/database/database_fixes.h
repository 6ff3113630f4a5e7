// The "Database" menu's fixes across the whole database: line labels against their
// numbers, the remote electrodes of pole arrays, current and voltage units, and the
// pseudodepths. Each runs in one transaction with its audit row and the recomputation
// of every node whose readings it changed, then shows the data again through the
// services given (the program's own by default).
#pragma once

#include "commands/node_commands_state.h"
#include "commands/survey_tree_services.h"

#include <cstdint>

namespace orvex::mainwin {

// (0) "Fix Line Number Suffix using Value", (1) "Fix Line Number Value using Suffix".
void menu_fix_line_numbers(
    int32_t Index,
    const commands::NodeCommandServices& services = commands::program_node_command_services(),
    const commands::SurveyTreeServices& tree_services = commands::program_survey_tree_services());

// "Edit Tx Remote": (0) C2 -> C1, (1) C1 -> C2, (2) swap C1 and C2, (3) fixed C2
// coordinates, (4) fixed Tx line number, (5) P2 -> P1, (6) P1 -> P2.
void menu_fix_c2(
    int32_t Index,
    const commands::NodeCommandServices& services = commands::program_node_command_services(),
    const commands::SurveyTreeServices& tree_services = commands::program_survey_tree_services());

// The unit conversions (0 to 6) of the readings that match the display selection.
void menu_fix_TxI(int32_t Index, const commands::NodeCommandServices& services =
                                     commands::program_node_command_services());

// "Fix depths": plot points and pseudodepths of every reading again.
void menu_fix_depths(
    const commands::NodeCommandServices& services = commands::program_node_command_services());

}  // namespace orvex::mainwin

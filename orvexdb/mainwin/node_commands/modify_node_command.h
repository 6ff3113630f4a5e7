// The "Current Node" > "Modify" command: asks for the item's input and checks it, runs the
// item's statements on the node (and, when asked, on its direct children) in one
// transaction with the audit row and the recomputation that follows, then shows the
// node again.
#pragma once

#include "commands/node_commands_state.h"

#include <cstdint>

namespace orvex::mainwin {

// The Click handler of menu_modify_node (item 0 to 19; 18 is the dipole summing).
// Returns at once while the program is busy or no node is on display.
void menu_modify_node(int32_t Index, const commands::NodeCommandServices& services =
                                         commands::program_node_command_services());

}  // namespace orvex::mainwin

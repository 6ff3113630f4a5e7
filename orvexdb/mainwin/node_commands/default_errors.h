// "Current Node" > "Assign Default Errors": fills ApparentResistivityError and MxError
// of every reading under the current node from the error settings of the program
// defaults (a percentage of the value plus a floor; the resistivity error either from
// the apparent resistivity or from the primary voltage carried through the geometry).
#pragma once

#include "commands/node_commands_state.h"
#include "commands/node_tree_walk.h"

#include <cstdint>
#include <string>

namespace orvex::mainwin {

// Handles every line node at or under `inode`, whatever its check box shows. The walk
// is one transaction: on an error every change is rolled back, ierr is -1 and `error`
// holds the error's description; otherwise ierr is 0.
void assign_node_errors(const commands::SurveyTreeView& tree, int32_t inode, int32_t& ierr,
                        std::string* error = nullptr);

// The Click handler of menu_assign_node_errors.
void menu_assign_node_errors(
    const commands::NodeCommandServices& services = commands::program_node_command_services());

// The audit text of a run with the present settings.
std::string default_errors_audit_text();

}  // namespace orvex::mainwin

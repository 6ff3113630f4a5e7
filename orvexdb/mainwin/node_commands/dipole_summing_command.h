// The "Dipole summing" item of "Current Node" > "Modify": asks for the numbers of
// consecutive dipoles to sum, runs the summing over the current node through the
// recomputation engine and reports how many sums were stored.
#pragma once

#include "commands/node_commands_state.h"

#include <optional>
#include <string>
#include <vector>

namespace orvex::mainwin {

// The counts of an answer: one value, or values separated by commas, each numeric and
// above 1; none when some part is not.
std::optional<std::vector<float>> parse_summing_counts(const std::string& answer);

// The command. Returns at once while the program is busy or no node is on display.
void menu_dipole_summing(
    const commands::NodeCommandServices& services = commands::program_node_command_services());

}  // namespace orvex::mainwin

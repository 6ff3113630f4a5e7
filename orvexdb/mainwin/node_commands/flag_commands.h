// "Current Node" > "Set Flags" > "On" / "Off" (menu_turn_flags_on, menu_turn_flags_off)
// and "Current Node" > "Apply SQL query" (menu_SQL). A flag command sets the use flags or
// the mask of every reading under the current node that matches the display selection,
// in one statement per line node and one transaction for the command.
#pragma once

#include "commands/node_commands_state.h"

#include <array>
#include <cstdint>

namespace orvex::mainwin {

// The captions of the items of "On" and "Off", index 0 to 4; each item's SET list is
// thresholds::flag_assignment_list of the same index.
inline constexpr std::array<const char*, 5> kFlagMenuCaptions{"All Flags", "Use Data", "Use Res",
                                                              "Use IP", "Data Mask"};

// Item 0 to 4 of "On" (turn_on true) or "Off".
void menu_turn_flags(
    int32_t index, bool turn_on,
    const commands::NodeCommandServices& services = commands::program_node_command_services());
inline void menu_turn_flags_on(int32_t index, const commands::NodeCommandServices& services =
                                                  commands::program_node_command_services()) {
  menu_turn_flags(index, true, services);
}
inline void menu_turn_flags_off(int32_t index, const commands::NodeCommandServices& services =
                                                   commands::program_node_command_services()) {
  menu_turn_flags(index, false, services);
}

// "Apply SQL query": the working copy written back and closed, then the SQL threshold
// window shown modally.
void menu_SQL();

// The "Database" menu's (0) "Clear Skip Flags" (no action) and (1) "Revert to raw decay
// data" (the Recalculate item of that name).
void menu_clear_overrides(int32_t index, const commands::NodeCommandServices& services =
                                             commands::program_node_command_services());

}  // namespace orvex::mainwin

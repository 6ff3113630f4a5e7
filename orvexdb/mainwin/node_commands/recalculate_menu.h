// The "Current Node" > "Recalculate" commands: sixteen batch recomputations of the
// stored readings of the current node that match the display selection, each one
// action of the node recomputation engine framed by its checks, an audit row, a fresh
// display and one closing message. Resistivities on a TEM display average the EM data
// instead.
#pragma once

#include "commands/node_commands_state.h"
#include "mainwin/panels/panel_events.h"

#include <array>
#include <cstdint>

namespace orvex::mainwin {

struct RecalcMenuItem {
  const char* caption;
  int16_t action;       // the engine's action code
  const char* message;  // the closing message (items 2, 3 and 15 depend on the data type)
};

inline constexpr std::array<RecalcMenuItem, 16> kRecalcMenuItems = {{
    {"Resistivities (Local coords)", 0, "The apparent resistivities have been recalculated"},
    {"Resistivities (Map coords)", 1, "The apparent resistivities have been recalculated"},
    {"Mx", 2, nullptr},
    {"Fit base level", 22, nullptr},
    {"Scale Decays", 4, "The chargeabilities have been scaled"},
    {"Revert to raw decay data", 5, "The decay data has been reset to the raw data"},
    {"Un-normalise Vp by current", 6, "The Vp's have been un-normalised"},
    {"Normalise Vp by current", 7, "The Vp's have been normalised"},
    {"Make all Vp values positive", 8, "The Vp's have been made positive"},
    {"Make all Vp values have correct polarity", 9, "The Vp's polarities have been made correct"},
    {"Make all Mx values positive", 10, "The Mx's have been made positive"},
    {"Make valid Mx values positive", 11, "The Mx's have been made positive"},
    {"Clear Inversion Data", 12, "The inverted data values have been removed"},
    {"Scale AppRes Error", 13, "The error values have been scaled"},
    {"Scale Mx Error", 14, "The error values have been scaled"},
    {"Fix SmarTEM window overlap", 20, nullptr},
}};

// The Click handler of menu_recalc_data (item 0 to 15); the "Database" menu's "Revert to
// raw decay data" runs item 5. Returns at once while the program is busy or no node is
// on display.
void menu_recalc_data(
    int32_t item,
    const commands::NodeCommandServices& services = commands::program_node_command_services(),
    const PlotLimitServices& limits = program_plot_limit_services());

// The scale prompt of items 4, 13 and 14: true when the answer passed its checks and
// changes something, with decay_scale_factor and decay_scale_offset set from it.
bool ask_scale_values(int32_t item);

}  // namespace orvex::mainwin

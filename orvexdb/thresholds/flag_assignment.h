// Setting the use flags of readings wholesale: for every leaf node at or under a
// survey-tree node (narrowed to the display selection), for every reading of one data
// file, and opening the data-mask window on a fresh working copy.
#pragma once

#include "commands/survey_tree_services.h"
#include "commands/survey_tree_view.h"
#include "view/view_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::thresholds {

// The "Set Flags" items of the "Current Node" menu, in their order.
enum class FlagItem : int32_t { AllFlags = 0, UseData = 1, UseRes = 2, UseIP = 3, DataMask = 4 };

// The assignment list of an item: "UseIP = No", "DataMask = 1", ...; all flags at once
// "UseReading = No, UseRes = No, UseIP = No, DataMask = 1" (and the "on" forms).
std::string flag_assignment_list(FlagItem item, bool on);

// For every leaf at or under tree node `inode` (a node with children is never changed
// itself), changes the readings it owns, narrowed by display_filter (the display's
// condition) when that is not empty, and gives the leaf a new Revised. `iType` 2:
// `chfield` is an assignment list; 1: `chfield` is a column name and `chval` the text
// to store (a bound value, so any quote in it is stored as typed). The walk is one
// transaction: a database error rolls it back and passes to the caller. A caller that
// must reach every reading of the leaves ("Set Component Name") clears the display's
// condition (view::view_state().display_where_clause) first; the next display load builds
// it again.
void assign_node_flags(const commands::SurveyTreeView& tree, int32_t inode, int32_t iType,
                       std::string_view chfield, std::string_view chval);
// The same over the window's survey tree (node_commands_state().tree).
void assign_node_flags(int32_t inode, int32_t iType, std::string_view chfield,
                       std::string_view chval);

// The display's condition that assign_node_flags appends (empty: every reading).
std::string display_filter();

// "Current File" > "Set flags" > "Off" / "On", items (0) "Use data", (1) "Use Res",
// (2) "Use IP", on the file whose name is the selected file node's text (empty: none
// selected). Every reading of that file changes, whatever node owns it.
void menu_file_turn_flags_off(
    int32_t index, const std::string& selected_file,
    const commands::SurveyTreeServices& services = commands::program_survey_tree_services());
void menu_file_turn_flags_on(
    int32_t index, const std::string& selected_file,
    const commands::SurveyTreeServices& services = commands::program_survey_tree_services());

// "Mask multi-dipole data": ends the working copy, opens the data-mask window and makes
// a new working copy of the current node for it.
void menu_mask_dipoles();

}  // namespace orvex::thresholds

// Removing readings and nodes from the survey tree: "Delete the current node", "Delete
// data of type", "Current File" > "Delete", and the removal they share. Each command
// writes the working copy back and drops it first, makes its changes in one
// transaction, and ends with the tree reloaded on the first node that holds data.
#pragma once

#include "commands/survey_tree_view.h"

#include "dao/dao.h"

#include <cstdint>
#include <string>

namespace orvex::mainwin {

// The "Delete data of type" items: 0 "Dipole-dipole" .. 6 "Dipole-pole", 7 a separator,
// 8 "By Time Window", 9 "With Use Data turned off".
inline constexpr int32_t kDeleteByTimeWindow = 8;
inline constexpr int32_t kDeleteUseDataOff = 9;
// The survey type an item 0 to 6 removes; downhole pole-pole readings carry 7 (6 is
// MMR, which this menu never removes). 0 for the other items.
int32_t delete_item_survey_type(int32_t item);
// The caption of item 0 to 6.
std::string delete_item_caption(int32_t item);

// iDataType 10: readings with UseReading off.
inline constexpr int32_t kUseDataOffType = 10;

// The removal on the database alone: with data_type and window_set both 0 or less the
// node, its descendants and all their readings go; otherwise the readings of the node
// and of every node below it that match the restriction (survey type, or UseReading
// off for 10; the Rx dipole of size `dipole` when dipole_chosen; the window set).
// Then the data-file rows no reading points at are removed. Returns the readings
// removed. Runs inside the caller's transaction; errors are raised.
long remove_node_data(kestrine::dao::Database& db, int32_t node_id, int32_t data_type,
                      bool dipole_chosen, double dipole, int32_t window_set);

// Removes readings of tree node `inode` as above, in one transaction; iDipoleNum above 0
// picks entry iDipoleNum of the node's Rx dipole list. A whole removal also takes the
// node out of the tree (the busy flag set around it). Returns the readings removed, -1
// on failure (shown).
long delete_node_data(commands::SurveyTreeView& tree, int32_t inode, int32_t iDataType,
                      int32_t iDipoleNum, int32_t iWinNum);

void menu_delete_node(commands::SurveyTreeView& tree);
void menu_delete_data_type(commands::SurveyTreeView& tree, int32_t item);
// "Current File" > "Delete" on the selected file node's text (empty: none selected).
void menu_file_delete(const std::string& file_name);

}  // namespace orvex::mainwin

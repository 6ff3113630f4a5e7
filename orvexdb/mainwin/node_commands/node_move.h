// "Create a new node" and "Move" of the "Current Node" menu, and move_node: adding a
// child node, and putting a node (or each of its children) under another node, merged
// by name with a namesake already there. A move runs in one transaction; a destination
// inside the moved subtree is refused, so no subtree is ever cut off the tree.
#pragma once

#include "commands/survey_tree_services.h"
#include "commands/survey_tree_view.h"

#include "dao/dao.h"

#include <cstdint>

namespace orvex::mainwin {

inline constexpr int32_t kMoveCurrentNode = 0;
inline constexpr int32_t kMoveChildNodes = 1;

// The root is shown afterwards through `services`.
void menu_create_node(
    const commands::SurveyTreeServices& services = commands::program_survey_tree_services());
// item 0 "The current node", 1 "Child nodes only".
void menu_move_node(commands::SurveyTreeView& tree, int32_t item);

// Moves node `node_id` under node `to_id`: a node of the same name already under it
// (letter case aside) takes over its children and readings and the moved row goes;
// otherwise the node is simply re-owned. Runs inside the caller's transaction.
void move_node_rows(kestrine::dao::Database& db, int32_t node_id, int32_t to_id);

// Merges the subtree of tree node `inode` into the node whose ID is toNode, by name:
// a node without children gives its readings to toNode and goes; a node with children
// merges each child into toNode's namesake child, or re-owns it (keeping its readings)
// when there is none. The node's own row stays when it had children. Refused (false)
// when toNode lies inside the subtree; a failure rolls everything back and is shown.
// iAct is passed on unchanged and not used.
bool move_node(const processing::NodeTree& tree, int32_t iAct, int32_t inode, int32_t toNode);

}  // namespace orvex::mainwin

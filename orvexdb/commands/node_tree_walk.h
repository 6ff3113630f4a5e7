// Walking the survey tree for the node commands: the leaves under a node, in sibling
// order, and the database ID of a node.
#pragma once

#include "commands/survey_tree_view.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::commands {

// Which children a walk descends into: only those whose check box is ticked, or every
// one (for commands whose changes reach nodes whatever their check box shows).
enum class NodeWalk { CheckedChildren, AllChildren };

// Calls `leaf` for every node without children at or under `node`, children in sibling
// order, each subtree finished before the next sibling. A node with children is never
// passed itself; a leaf is passed whatever its own check box shows.
void walk_tree_leaves(const SurveyTreeView& tree, int32_t node, NodeWalk walk,
                      const std::function<void(int32_t leaf)>& leaf);

// The node ID of a tree node: the number after the first three characters of its key.
int32_t tree_node_id(const SurveyTreeView& tree, int32_t node);

}  // namespace orvex::commands

// A survey-tree node with its descendants, as the node display counts their readings.
#pragma once

#include "processing/nodes/node_tree.h"

#include <cstdint>
#include <string>

namespace orvex::display {

// The IDs of the node and all its descendants, the node first, then depth-first in tree
// order, joined by "," without blanks; count receives their number.
std::string collect_child_node_ids(const processing::NodeTree& tree, int32_t node, int32_t& count);

// "Owner = <id>" for one ID, "Owner IN(<ids>)" for several.
std::string owner_filter(const std::string& ids, int32_t count);

}  // namespace orvex::display

// The checked nodes of a survey tree, as the selections of the site map, the level
// display and the exports need them.
#pragma once

#include "processing/nodes/node_tree.h"

#include <cstdint>
#include <string>

namespace orvex::processing {

// Lists, in tree order, the IDs of every node whose check box and those of all its
// ancestors are ticked, joined by "," without blanks ("" when none). listed_count is
// raised by one for every node listed; left_out_count counts the nodes left out, so 0
// means every node is checked. An error shows its message and keeps what was built.
void get_checked_node_list(const NodeTree& tree, int32_t& listed_count, int32_t& left_out_count,
                           std::string& node_list);

// Whether the owner ID is one of the IDs of a list made by get_checked_node_list.
bool node_in_list(const std::string& node_list, int32_t owner);

}  // namespace orvex::processing

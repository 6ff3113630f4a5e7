// "Modify" > "Merge Lines": the child nodes of the node on display that carry the same
// line number become one node. The child first in ID order survives; the others give it
// their readings and their own child nodes and are deleted, all in one transaction.
#pragma once

#include "commands/survey_tree_view.h"

namespace orvex::mainwin {

void menu_merge_lines(const processing::NodeTree& tree);

}  // namespace orvex::mainwin

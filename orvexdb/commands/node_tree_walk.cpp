#include "commands/node_tree_walk.h"

#include "processing/nodes/node_tree.h"

namespace orvex::commands {

void walk_tree_leaves(const SurveyTreeView& tree, int32_t node, NodeWalk walk,
                      const std::function<void(int32_t leaf)>& leaf) {
  if (tree.NodeChildren(node) <= 0) {
    leaf(node);
    return;
  }
  const int32_t child = tree.NodeChild(node);
  if (child <= 0) return;
  const int32_t last = tree.NodeLastSibling(child);
  for (int32_t i = tree.NodeFirstSibling(child); i > 0; i = tree.NodeNextSibling(i)) {
    if (walk == NodeWalk::AllChildren || tree.NodeChecked(i)) walk_tree_leaves(tree, i, walk, leaf);
    if (i == last) break;
  }
}

int32_t tree_node_id(const SurveyTreeView& tree, int32_t node) {
  return processing::node_id_of_key(tree.GetNodeKey(node));
}

}  // namespace orvex::commands

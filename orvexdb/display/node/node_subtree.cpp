#include "display/node/node_subtree.h"

#include <vector>

namespace orvex::display {

std::string collect_child_node_ids(const processing::NodeTree& tree, int32_t node, int32_t& count) {
  const int32_t nodes = tree.NodeCount();
  std::vector<std::vector<int32_t>> children(static_cast<size_t>(nodes) + 1);
  for (int32_t i = 1; i <= nodes; ++i) {
    const int32_t parent = tree.NodeParent(i);
    if (parent >= 1 && parent <= nodes) children[static_cast<size_t>(parent)].push_back(i);
  }
  std::string ids;
  count = 0;
  std::vector<int32_t> pending{node};
  while (!pending.empty()) {
    const int32_t current = pending.back();
    pending.pop_back();
    if (count > 0) ids += ',';
    ids += std::to_string(processing::node_id_of_key(tree.GetNodeKey(current)));
    ++count;
    if (current < 1 || current > nodes) continue;
    const auto& below = children[static_cast<size_t>(current)];
    pending.insert(pending.end(), below.rbegin(), below.rend());
  }
  return ids;
}

std::string owner_filter(const std::string& ids, int32_t count) {
  return count == 1 ? "Owner = " + ids : "Owner IN(" + ids + ")";
}

}  // namespace orvex::display

#include "export/window/output_tree_ticks.h"

#include "processing/nodes/checked_nodes.h"

#include <string>
#include <vector>

namespace orvex::output {

namespace {

// The nodes above `node`, nearest first; the step bound keeps a malformed chain finite.
std::vector<int32_t> ancestors(const processing::NodeTree& tree, int32_t node) {
  std::vector<int32_t> path;
  const int32_t count = tree.NodeCount();
  for (int32_t up = tree.NodeParent(node); up >= 1 && static_cast<int32_t>(path.size()) <= count;
       up = tree.NodeParent(up))
    path.push_back(up);
  return path;
}

}  // namespace

bool node_ticked(TickableNodeTree& tree, int32_t node) {
  const int32_t count = tree.NodeCount();
  if (node < 1 || node > count || !tree.NodeChecked(node)) return false;
  const std::vector<int32_t> path = ancestors(tree, node);
  // The highest unticked node above: below it nothing counted.
  size_t highest = path.size();
  for (size_t i = 0; i < path.size(); ++i)
    if (!tree.NodeChecked(path[i])) highest = i;
  if (highest == path.size()) return false;
  bool changed = false;
  int32_t on_path = node;
  for (size_t i = 0; i <= highest; ++i) {
    const int32_t up = path[i];
    if (!tree.NodeChecked(up)) {
      tree.setNodeChecked(up, true);
      changed = true;
    }
    for (int32_t other = 1; other <= count; ++other)
      if (other != on_path && tree.NodeParent(other) == up && tree.NodeChecked(other)) {
        tree.setNodeChecked(other, false);
        changed = true;
      }
    on_path = up;
  }
  return changed;
}

int32_t counted_node_count(const processing::NodeTree& tree) {
  int32_t counted = 0, left_out = 0;
  std::string nodes;
  processing::get_checked_node_list(tree, counted, left_out, nodes);
  return counted;
}

}  // namespace orvex::output

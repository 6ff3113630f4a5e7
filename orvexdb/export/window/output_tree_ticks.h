// The ticks of the output window's survey tree. A node's readings are written only when
// the node and every node above it are ticked; a tick under an unticked node would
// count for nothing (and with every node left out the selection would not narrow at
// all), so ticking such a node ticks the path above it instead, and the nodes beside
// that path, which did not count before, are unticked so that they still do not.
#pragma once

#include "processing/nodes/node_tree.h"

#include <cstdint>

namespace orvex::output {

// The tree as the tick rule reads and changes it.
class TickableNodeTree : public processing::NodeTree {
 public:
  virtual void setNodeChecked(int32_t node, bool checked) = 0;
};

// Any tree control with those members as a TickableNodeTree.
template <typename Tree>
class TickableNodeTreeOf final : public TickableNodeTree {
 public:
  explicit TickableNodeTreeOf(Tree& tree) : tree_(tree), read_(tree) {}
  int32_t NodeCount() const override { return read_.NodeCount(); }
  bool NodeChecked(int32_t node) const override { return read_.NodeChecked(node); }
  int32_t NodeParent(int32_t node) const override { return read_.NodeParent(node); }
  std::string GetNodeKey(int32_t node) const override { return read_.GetNodeKey(node); }
  void setNodeChecked(int32_t node, bool checked) override { tree_.setNodeChecked(node, checked); }

 private:
  Tree& tree_;
  processing::NodeTreeOf<Tree> read_;
};

// The user ticked or unticked `node`. A tick under an unticked node ticks the path up to
// the highest unticked node and unticks the other children along it; what counted
// before still counts, and the ticked node's branch counts with it. True when other
// nodes changed.
bool node_ticked(TickableNodeTree& tree, int32_t node);

// The number of nodes whose readings the selection takes (each ticked with every node
// above it).
int32_t counted_node_count(const processing::NodeTree& tree);

}  // namespace orvex::output

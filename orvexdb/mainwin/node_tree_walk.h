// The tree members the node commands walk by: children, siblings, check boxes, keys
// and captions of the survey tree. The window's tree control is wrapped in this
// interface (WalkedTree below), so the commands never see a widget.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::mainwin {

class NodeTreeWalk {
 public:
  virtual ~NodeTreeWalk() = default;
  virtual int32_t NodeChildren(int32_t node) const = 0;
  virtual int32_t NodeChild(int32_t node) const = 0;
  virtual int32_t NodeFirstSibling(int32_t node) const = 0;
  virtual int32_t NodeLastSibling(int32_t node) const = 0;
  virtual int32_t NodeNextSibling(int32_t node) const = 0;
  virtual bool NodeChecked(int32_t node) const = 0;
  // "ID_" followed by the node's ID.
  virtual std::string GetNodeKey(int32_t node) const = 0;
  virtual std::string NodeText(int32_t node) const = 0;
};

// Any tree object with those members (the tree control of the main window).
template <typename Tree>
class WalkedTree final : public NodeTreeWalk {
 public:
  explicit WalkedTree(const Tree& tree) : tree_(tree) {}
  int32_t NodeChildren(int32_t node) const override { return tree_.NodeChildren(node); }
  int32_t NodeChild(int32_t node) const override { return tree_.NodeChild(node); }
  int32_t NodeFirstSibling(int32_t node) const override { return tree_.NodeFirstSibling(node); }
  int32_t NodeLastSibling(int32_t node) const override { return tree_.NodeLastSibling(node); }
  int32_t NodeNextSibling(int32_t node) const override { return tree_.NodeNextSibling(node); }
  bool NodeChecked(int32_t node) const override { return tree_.NodeChecked(node); }
  std::string GetNodeKey(int32_t node) const override { return text(tree_.GetNodeKey(node)); }
  std::string NodeText(int32_t node) const override { return text(tree_.NodeText(node)); }

 private:
  template <typename T>
  static std::string text(const T& value) {
    if constexpr (requires { value.toStdString(); })
      return value.toStdString();
    else
      return std::string(value);
  }
  const Tree& tree_;
};

// Which children a walk descends into: only those whose check box is ticked, or every
// one (for commands whose changes reach nodes whatever their check box shows).
enum class NodeWalk { CheckedChildren, AllChildren };

// Calls `leaf` for every node without children at or under `node`, children in sibling
// order, each subtree finished before the next sibling. A node with children is never
// passed itself; a leaf is passed whatever its own check box shows.
void walk_tree_leaves(const NodeTreeWalk& tree, int32_t node, NodeWalk walk,
                      const std::function<void(int32_t leaf)>& leaf);

// The node ID of a tree node: the number after the first three characters of its key.
int32_t tree_node_id(const NodeTreeWalk& tree, int32_t node);

}  // namespace orvex::mainwin

// The members of a survey tree that the processing services read: how many nodes it
// has, whether a node is checked, its parent and its key. The windows' tree control is
// wrapped in this interface (NodeTreeOf below), so the services never see a widget.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::processing {

class NodeTree {
 public:
  virtual ~NodeTree() = default;
  // Nodes are indexed from 1.
  virtual int32_t NodeCount() const = 0;
  virtual bool NodeChecked(int32_t node) const = 0;
  // Below 1 for a root node.
  virtual int32_t NodeParent(int32_t node) const = 0;
  // "ID_" followed by the node's ID on the survey trees.
  virtual std::string GetNodeKey(int32_t node) const = 0;
};

// Any tree object with those members (the tree control of a window) as a NodeTree.
template <typename Tree>
class NodeTreeOf final : public NodeTree {
 public:
  explicit NodeTreeOf(const Tree& tree) : tree_(tree) {}
  int32_t NodeCount() const override { return tree_.NodeCount(); }
  bool NodeChecked(int32_t node) const override { return tree_.NodeChecked(node); }
  int32_t NodeParent(int32_t node) const override { return tree_.NodeParent(node); }
  std::string GetNodeKey(int32_t node) const override {
    if constexpr (requires { tree_.GetNodeKey(node).toStdString(); })
      return tree_.GetNodeKey(node).toStdString();
    else
      return std::string(tree_.GetNodeKey(node));
  }

 private:
  const Tree& tree_;
};

// The node ID of a survey-tree key: the number formed by the characters after the
// first three ("ID_12" gives 12); 0 when they do not form one.
int32_t node_id_of_key(const std::string& key);

}  // namespace orvex::processing

// A survey tree of check boxes for tests of what reads a window's tree.
#pragma once

#include "processing/nodes/node_tree.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvex::processing::testing {

// A survey tree: node i (from 1) with its parent, check box and key "ID_" + ID.
class FakeTree final : public NodeTree {
 public:
  struct Node {
    int32_t id;
    int32_t parent;  // tree index, 0 for a root
    bool checked;
  };
  explicit FakeTree(std::vector<Node> nodes) : nodes_(std::move(nodes)) {}
  int32_t NodeCount() const override { return static_cast<int32_t>(nodes_.size()); }
  bool NodeChecked(int32_t i) const override { return nodes_.at(i - 1).checked; }
  int32_t NodeParent(int32_t i) const override { return nodes_.at(i - 1).parent; }
  std::string GetNodeKey(int32_t i) const override {
    return "ID_" + std::to_string(nodes_.at(i - 1).id);
  }
  void check(int32_t i, bool on) { nodes_.at(i - 1).checked = on; }

 private:
  std::vector<Node> nodes_;
};

}  // namespace orvex::processing::testing

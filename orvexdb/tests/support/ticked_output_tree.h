// The output window's tree without a widget, every node ticked: what the window's load
// adds and what the selection reads.
#pragma once

#include "export/window/output_window.h"
#include "processing/nodes/node_tree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::testing {

class TickedOutputTree final : public output::OutputSurveyTree, public processing::NodeTree {
 public:
  void Clear() override { nodes_.clear(); }
  int AddNode(int relative, int, const std::string& key, const std::string&) override {
    nodes_.push_back({key, relative});
    return static_cast<int>(nodes_.size());
  }
  int GetKeyNode(const std::string& key) const override {
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].key == key) return static_cast<int>(i + 1);
    return 0;
  }
  int NodeChildren(int node) const override {
    int n = 0;
    for (const Node& c : nodes_) n += c.parent == node ? 1 : 0;
    return n;
  }
  void setNodeChecked(int, bool) override {}
  void EnsureVisible(int) override {}
  int32_t NodeCount() const override { return static_cast<int32_t>(nodes_.size()); }
  bool NodeChecked(int32_t) const override { return true; }
  int32_t NodeParent(int32_t node) const override { return nodes_.at(node - 1).parent; }
  std::string GetNodeKey(int32_t node) const override { return nodes_.at(node - 1).key; }

 private:
  struct Node {
    std::string key;
    int parent;
  };
  std::vector<Node> nodes_;
};

}  // namespace orvex::testing

// What the survey-tree events and node commands need of the main window's tree view:
// the members of the tree view control, so that the commands run without a widget. The
// window wraps its control in HostedSurveyTree; tests use a tree of their own.
#pragma once

#include "processing/nodes/node_tree.h"

#include <cstdint>
#include <string>

namespace orvex::commands {

class SurveyTreeView : public processing::NodeTree {
 public:
  virtual std::string NodeText(int32_t node) const = 0;
  virtual int32_t NodeChildren(int32_t node) const = 0;
  // The first child, the first, last and next sibling (handles; below 1 when none).
  virtual int32_t NodeChild(int32_t node) const = 0;
  virtual int32_t NodeFirstSibling(int32_t node) const = 0;
  virtual int32_t NodeLastSibling(int32_t node) const = 0;
  virtual int32_t NodeNextSibling(int32_t node) const = 0;
  virtual bool NodeHilited(int32_t node) const = 0;
  virtual void setNodeHilited(int32_t node, bool on) = 0;
  // Removes the node and everything below it; handles after it move down.
  virtual void DeleteNode(int32_t node) = 0;
  // The previous sibling (below 1 when none): by default the sibling whose next one is
  // the node.
  virtual int32_t NodePreviousSibling(int32_t node) const {
    for (int32_t s = NodeFirstSibling(node); s >= 1 && s != node; s = NodeNextSibling(s))
      if (NodeNextSibling(s) == node) return s;
    return 0;
  }
  // The selected node (below 1 when none). A tree control reports a new selection as a
  // click on the node; a tree without a control only keeps it.
  virtual int32_t SelectedNode() const { return selected_node_; }
  virtual void setSelectedNode(int32_t node) { selected_node_ = node; }

 private:
  int32_t selected_node_ = 0;
};

template <class Control>
class HostedSurveyTree final : public SurveyTreeView {
 public:
  explicit HostedSurveyTree(Control& control) : control_(control) {}
  int32_t NodeCount() const override { return control_.NodeCount(); }
  bool NodeChecked(int32_t node) const override { return control_.NodeChecked(node); }
  int32_t NodeParent(int32_t node) const override { return control_.NodeParent(node); }
  std::string GetNodeKey(int32_t node) const override {
    return control_.GetNodeKey(node).toStdString();
  }
  std::string NodeText(int32_t node) const override {
    return control_.NodeText(node).toStdString();
  }
  int32_t NodeChildren(int32_t node) const override { return control_.NodeChildren(node); }
  int32_t NodeChild(int32_t node) const override { return control_.NodeChild(node); }
  int32_t NodeFirstSibling(int32_t node) const override { return control_.NodeFirstSibling(node); }
  int32_t NodeLastSibling(int32_t node) const override { return control_.NodeLastSibling(node); }
  int32_t NodeNextSibling(int32_t node) const override { return control_.NodeNextSibling(node); }
  bool NodeHilited(int32_t node) const override { return control_.NodeHilited(node); }
  void setNodeHilited(int32_t node, bool on) override { control_.setNodeHilited(node, on); }
  void DeleteNode(int32_t node) override { control_.DeleteNode(node); }
  int32_t NodePreviousSibling(int32_t node) const override {
    return control_.NodePreviousSibling(node);
  }
  int32_t SelectedNode() const override { return control_.SelectedNode(); }
  void setSelectedNode(int32_t node) override { control_.setSelectedNode(node); }

 private:
  Control& control_;
};

}  // namespace orvex::commands

// The "Select the Node" dialog without its widgets: the user clicks a node of the
// survey tree and may name a new child of it with a description. It only collects the
// choice into the node selection that select_or_create_node reads; it writes nothing to
// the database.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::mainwin {

// The members of the dialog's tree control that the checks read. Handles from 1; 0 for
// no node.
class SelectionTree {
 public:
  virtual ~SelectionTree() = default;
  virtual int NodeChildren(int node) const = 0;
  virtual int NodeChild(int node) const = 0;
  virtual int NodeNextSibling(int node) const = 0;
  virtual int NodeLastSibling(int node) const = 0;
  virtual std::string NodeText(int node) const = 0;
  virtual std::string GetNodeKey(int node) const = 0;
};

// The tree control of the form as a SelectionTree.
template <typename Tree>
class SelectionTreeOf final : public SelectionTree {
 public:
  explicit SelectionTreeOf(const Tree& tree) : tree_(tree) {}
  int NodeChildren(int node) const override { return tree_.NodeChildren(node); }
  int NodeChild(int node) const override { return tree_.NodeChild(node); }
  int NodeNextSibling(int node) const override { return tree_.NodeNextSibling(node); }
  int NodeLastSibling(int node) const override { return tree_.NodeLastSibling(node); }
  std::string NodeText(int node) const override { return tree_.NodeText(node).toStdString(); }
  std::string GetNodeKey(int node) const override { return tree_.GetNodeKey(node).toStdString(); }

 private:
  const Tree& tree_;
};

class NodeSelectionDialog {
 public:
  // Opening: no node counts as chosen until the user clicks one.
  explicit NodeSelectionDialog(const SelectionTree& tree);

  // The tree's NodeClick.
  void node_click(int node);

  // Text_new_child and Text_description as typed.
  std::string new_child_text;
  std::string description_text;

  // "Done": true when the choice was stored and the dialog closes; false after a
  // message ("You must select the parent node", ...).
  bool done();
  void cancel();
  bool closed() const { return closed_; }

 private:
  bool child_exists(int parent, const std::string& upper_name) const;

  const SelectionTree& tree_;
  bool closed_ = false;
};

// The most characters either text box takes.
inline constexpr int kNodeTextLimit = 255;

}  // namespace orvex::mainwin

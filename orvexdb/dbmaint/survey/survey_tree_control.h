// What the survey-tree load needs of a tree control, so that the core fills the main
// window's, the output window's and the node-selection dialog's trees without linking
// any widget: the members are those of the tree view control, with the same handles,
// relations and key rules. HostedTree adapts a control object that has them.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::dbmaint {

class SurveyTreeControl {
 public:
  // Where AddNode puts a node relative to hRelative (the control's own values).
  enum Relation : int { rLast = 0, rfirst = 1 };

  virtual ~SurveyTreeControl() = default;
  // Removes every node; the next node added gets handle 1.
  virtual void Clear() = 0;
  // The new node's handle, 0 when nothing was added (a key already in use).
  virtual int AddNode(int hRelative, int relation, const std::string& key,
                      const std::string& text) = 0;
  // 0 for a key no node has.
  virtual int GetKeyNode(const std::string& key) const = 0;
  virtual int NodeChildren(int handle) const = 0;
  // No effect while the control shows no check boxes.
  virtual void setNodeChecked(int handle, bool checked) = 0;
  // Expands every ancestor of the node and scrolls it into view.
  virtual void EnsureVisible(int handle) = 0;
};

// The adapter over a hosted control (the tree view control of the windows).
template <class Control>
class HostedTree final : public SurveyTreeControl {
 public:
  explicit HostedTree(Control& control) : control_(control) {}
  void Clear() override { control_.Clear(); }
  int AddNode(int hRelative, int relation, const std::string& key,
              const std::string& text) override {
    return control_.AddNode(hRelative, relation, QString::fromStdString(key),
                            QString::fromStdString(text));
  }
  int GetKeyNode(const std::string& key) const override {
    return control_.GetKeyNode(QString::fromStdString(key));
  }
  int NodeChildren(int handle) const override { return control_.NodeChildren(handle); }
  void setNodeChecked(int handle, bool checked) override {
    control_.setNodeChecked(handle, checked);
  }
  void EnsureVisible(int handle) override { control_.EnsureVisible(handle); }

 private:
  Control& control_;
};

// The key of a survey node in every tree: "ID_" and its ID (ID 12 gives "ID_12").
std::string survey_node_key(int32_t id);
// The ID a key names: the number after its first three characters; 0 when there is none.
int32_t survey_node_id(std::string_view key);

}  // namespace orvex::dbmaint

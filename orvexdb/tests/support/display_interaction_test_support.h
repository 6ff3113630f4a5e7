// The main window's pointing and navigation under test: the node display's database and
// tree, a survey tree view whose selection shows the node as the window's tree does,
// panels that log the calls made on them, and a site-map picture of a known height.
#pragma once

#include "node_display_test_support.h"

#include "display/display_refresh.h"
#include "mainwin/panels/display_interaction_state.h"
#include "mainwin/panels/survey_tree_events.h"
#include "processing/site_map/plan_canvas.h"
#include "processing/site_map/plan_canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace orvex::display::testing {

// The node display's tree (root, survey-type node, three lines) as a tree view. Selecting
// another node raises its click, as the tree control does.
class InteractionTree final : public commands::SurveyTreeView {
 public:
  struct Node {
    int32_t id;
    int32_t parent;  // handle, 0 for the root
  };
  explicit InteractionTree(std::vector<Node> nodes) : nodes_(std::move(nodes)) {}

  int32_t NodeCount() const override { return static_cast<int32_t>(nodes_.size()); }
  bool NodeChecked(int32_t) const override { return true; }
  int32_t NodeParent(int32_t node) const override { return at(node).parent; }
  std::string GetNodeKey(int32_t node) const override {
    return "ID_" + std::to_string(at(node).id);
  }
  std::string NodeText(int32_t node) const override { return "node " + std::to_string(node); }
  int32_t NodeChildren(int32_t node) const override {
    return static_cast<int32_t>(children(node).size());
  }
  int32_t NodeChild(int32_t node) const override {
    const auto c = children(node);
    return c.empty() ? 0 : c.front();
  }
  int32_t NodeFirstSibling(int32_t node) const override { return siblings(node).front(); }
  int32_t NodeLastSibling(int32_t node) const override { return siblings(node).back(); }
  int32_t NodeNextSibling(int32_t node) const override {
    const auto s = siblings(node);
    for (size_t i = 0; i + 1 < s.size(); ++i)
      if (s[i] == node) return s[i + 1];
    return 0;
  }
  bool NodeHilited(int32_t node) const override { return hilited_.at(static_cast<size_t>(node)); }
  void setNodeHilited(int32_t node, bool on) override {
    hilited_.at(static_cast<size_t>(node)) = on;
  }
  void DeleteNode(int32_t) override {}
  int32_t SelectedNode() const override { return selected_; }
  void setSelectedNode(int32_t node) override {
    if (node == selected_) return;
    selected_ = node;
    mainwin::structure_node_click(*this, node);
  }
  // Selects without the click (the tree as the test starts it).
  void select_quietly(int32_t node) { selected_ = node; }

 private:
  const Node& at(int32_t node) const { return nodes_.at(static_cast<size_t>(node - 1)); }
  std::vector<int32_t> children(int32_t parent) const {
    std::vector<int32_t> c;
    for (int32_t i = 1; i <= NodeCount(); ++i)
      if (at(i).parent == parent) c.push_back(i);
    return c;
  }
  std::vector<int32_t> siblings(int32_t node) const { return children(at(node).parent); }

  std::vector<Node> nodes_;
  std::vector<bool> hilited_ = std::vector<bool>(16, false);
  int32_t selected_ = 0;
};

// A panel that writes each call made on it into a log shared with the test.
class LoggingPanel final : public PanelApi {
 public:
  LoggingPanel(int32_t index, std::vector<std::string>& log) : index_(index), log_(log) {}
  void set_enabled(bool) override {}
  void set_pseudosection_display_scale() override {}
  void ClearPsueodosectionDisplay() override {}
  void set_doApplyMask(bool) override {}
  void update_pseudosection_display(bool, int32_t, int32_t, int32_t& ierr) override { ierr = 0; }
  int32_t colour_section() const override { return section; }
  void get_display_index_and_range(int32_t& colour_index, float& range_min,
                                   float& range_max) override {
    colour_index = section;
    range_min = 0;
    range_max = 1;
  }
  void PseudosectionSetFocus() override { write("focus"); }
  void set_display_index_and_range(int32_t s) override {
    if (on_set_range) on_set_range();
    write("range " + std::to_string(s));
  }
  void setPseudosectionValid(bool v) override { write("picture valid " + std::to_string(v)); }
  void setIPProfileValid(bool v) override { write("profile valid " + std::to_string(v)); }
  void setSplitterRatioTop(float r) override { write("top " + std::to_string(r)); }
  void setSplitterRatioLeft(float r) override { write("left " + std::to_string(r)); }

  int32_t section = 0;
  std::function<void()> on_set_range;

 private:
  void write(const std::string& call) {
    log_.push_back("panel " + std::to_string(index_) + " " + call);
  }
  int32_t index_;
  std::vector<std::string>& log_;
};

// A site-map picture: only its size matters to the pointer mapping.
class SizedPicture final : public processing::PlanCanvas {
 public:
  int width() const override { return 1000; }
  int height() const override { return 2000; }
  void clear() override {}
  void set_pen_width(int) override {}
  void dot(double, double, int32_t) override {}
  void line(double, double, double, double, int32_t) override {}
};

class DisplayInteractionTest : public NodeDisplayTest {
 protected:
  void SetUp() override {
    NodeDisplayTest::SetUp();
    // A click shows the node with the tests' redraw, and its own redraw is watched.
    tree_services_.display_node = [this](int32_t node, bool defer_refresh, int32_t& status) {
      display_data_for_node_on_form(node, defer_refresh, status, redraw_);
    };
    tree_services_.refresh_display = [this](bool grid) {
      if (!s().node_display_busy && !s().display_updating) refreshes_.push_back(grid);
    };
    view_ = std::make_unique<InteractionTree>(std::vector<InteractionTree::Node>{
        {root_, 0}, {survey_node_, 1}, {lines_[0], 2}, {lines_[1], 2}, {lines_[2], 2}});
    mainwin::reset_display_interaction_state();
    mainwin::display_interaction_state().tree = view_.get();
    node_display_state().site_map_picture = &picture_;
  }
  void TearDown() override {
    mainwin::display_interaction_state().tree = nullptr;
    mainwin::reset_display_interaction_state();
    node_display_state().site_map_picture = nullptr;
    NodeDisplayTest::TearDown();
  }
  // Shows the tree node as a click on it does, the tree selecting it.
  void click(int32_t node) {
    view_->select_quietly(node);
    mainwin::structure_node_click(*view_, node, save_decay_edits, tree_services_);
  }
  mainwin::DisplayInteractionState& ui() { return mainwin::display_interaction_state(); }
  // The survey tree's display routines a click is given, its redraw watched.
  commands::SurveyTreeServices tree_services_ = commands::program_survey_tree_services();

  std::unique_ptr<InteractionTree> view_;
  SizedPicture picture_;
};

}  // namespace orvex::display::testing

// Shared set-up of the node-command tests: a survey database with every table, a small
// survey tree with check boxes, readings added column by column, and the window
// services recorded instead of run.
#pragma once

#include "survey_db_test_support.h"

#include "commands/node_commands_state.h"
#include "commands/node_tree_walk.h"
#include "db/survey_recordsets.h"
#include "display/node/node_display_state.h"
#include "processing/decay/decay_matrix.h"

#include "dao/dao.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <functional>
#include <vector>

namespace orvex::mainwin::testing {

// A survey tree held in memory: node handles from 1, children in the order added.
class FakeTree : public commands::SurveyTreeView {
 public:
  // Adds a node under `parent` (0 for the root); returns its handle.
  int32_t add(int32_t parent, int32_t id, const std::string& text, bool checked = true) {
    nodes_.push_back({parent, id, text, checked, {}});
    const int32_t handle = static_cast<int32_t>(nodes_.size());
    if (parent > 0) at(parent).children.push_back(handle);
    return handle;
  }
  void check(int32_t node, bool checked) { at(node).checked = checked; }

  int32_t NodeChildren(int32_t node) const override {
    return static_cast<int32_t>(at(node).children.size());
  }
  int32_t NodeChild(int32_t node) const override {
    return at(node).children.empty() ? 0 : at(node).children.front();
  }
  int32_t NodeFirstSibling(int32_t node) const override { return siblings(node).front(); }
  int32_t NodeLastSibling(int32_t node) const override { return siblings(node).back(); }
  int32_t NodeNextSibling(int32_t node) const override {
    const std::vector<int32_t>& s = siblings(node);
    for (size_t i = 0; i + 1 < s.size(); ++i)
      if (s[i] == node) return s[i + 1];
    return -1;
  }
  bool NodeChecked(int32_t node) const override { return at(node).checked; }
  std::string GetNodeKey(int32_t node) const override {
    if (node == failing_node) throw std::runtime_error("the tree failed");
    return "ID_" + std::to_string(at(node).id);
  }
  // A failing node stands for an error in the middle of a walk.
  std::string NodeText(int32_t node) const override {
    if (node == failing_node) throw std::runtime_error("the tree failed");
    if (on_text) on_text(node);
    return at(node).text;
  }
  int32_t failing_node = 0;
  // Runs as a walk names a node: a change in the middle of a walk.
  std::function<void(int32_t node)> on_text;

  // The rest of the tree view the walk does not use.
  int32_t NodeCount() const override { return static_cast<int32_t>(nodes_.size()); }
  int32_t NodeParent(int32_t node) const override { return at(node).parent; }
  bool NodeHilited(int32_t) const override { return false; }
  void setNodeHilited(int32_t, bool) override {}
  void DeleteNode(int32_t) override { throw std::logic_error("the walk deletes no node"); }

 private:
  struct Node {
    int32_t parent;
    int32_t id;
    std::string text;
    bool checked;
    std::vector<int32_t> children;
  };
  const Node& at(int32_t node) const { return nodes_.at(static_cast<size_t>(node - 1)); }
  Node& at(int32_t node) { return nodes_.at(static_cast<size_t>(node - 1)); }
  const std::vector<int32_t>& siblings(int32_t node) const {
    const int32_t parent = at(node).parent;
    if (parent <= 0) return roots_ = {node}, roots_;
    return at(parent).children;
  }
  std::vector<Node> nodes_;
  mutable std::vector<int32_t> roots_;
};

using Columns = std::vector<std::pair<std::string, kestrine::dao::Value>>;

class NodeCommandsTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    commands::NodeCommandServices& s = services;
    s.redisplay_node = [this](int32_t node) { shown.push_back({"redisplay", node}); };
    s.reload_node = [this](int32_t node) { shown.push_back({"reload", node}); };
    s.invalidate_panel = [this](int32_t panel) { shown.push_back({"invalidate", panel}); };
    s.update_plot_points = [this] { shown.push_back({"plot points", 0}); };
    s.update_node_data_counts = [this] { shown.push_back({"counts", 0}); };
    commands::node_commands_state().tree = &tree;
    stand_in_tem_averaging();
  }
  // The TEM averaging the program installs, doing nothing; a test of it records its own.
  static void stand_in_tem_averaging() {
    display::NodeDisplayServices& d = display::node_display_state().services;
    d.update_em_averages = [](int32_t, int32_t) {};
    d.average_em_data = [](int32_t, int32_t, const std::string&, const std::string&, int32_t,
                           int32_t) {};
  }
  void TearDown() override {
    display::NodeDisplayServices& d = display::node_display_state().services;
    d.update_em_averages = nullptr;
    d.average_em_data = nullptr;
    SurveyDbTest::TearDown();
  }
  // A node row and its tree node; returns the tree handle.
  int32_t node(int32_t parent_handle, const std::string& name, bool checked = true) {
    const int32_t id = add_node(name);
    ids[tree.add(parent_handle, id, name, checked)] = id;
    return static_cast<int32_t>(ids.size());
  }
  int32_t id_of(int32_t handle) { return ids.at(handle); }
  // A reading of the node with the given columns; returns its ReadingID.
  int32_t reading(int32_t owner_handle, const Columns& columns) {
    auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
    rs.AddNew();
    rs.Fields("Owner") = kestrine::dao::Value(id_of(owner_handle));
    for (const auto& [name, value] : columns) rs.Fields(name) = value;
    rs.Update();
    rs.SetBookmark(rs.LastModified());
    return rs.Fields("ReadingID").value().as_long();
  }
  // A time-domain reading of the node holding a decay of windows 100 ms wide, the first
  // centred at `first_centre`, with the values given (working, edited and raw alike),
  // and the further columns; returns its ReadingID.
  int32_t decay_reading(int32_t owner_handle, const std::vector<float>& values,
                        float first_centre = 150, Columns more = {}) {
    processing::DecayMatrix decay;
    const auto n = static_cast<int32_t>(values.size());
    decay.resize(n);
    for (int32_t w = 1; w <= n; ++w) {
      decay.at(1, w) = first_centre + 100.0f * static_cast<float>(w - 1);
      decay.at(2, w) = 100.0f;
      for (int c : {4, 5, 6}) decay.at(c, w) = values[static_cast<size_t>(w - 1)];
    }
    Columns columns = {{"DataType", kestrine::dao::Value(1)},
                       {"SurveyType", kestrine::dao::Value(1)},
                       {"NumSamples", kestrine::dao::Value(n)},
                       {"SamplesPerSecond", kestrine::dao::Value(0.0f)},
                       {"ReadingData", kestrine::dao::Value(processing::encode_decay(decay))},
                       {"TimeWindows", kestrine::dao::Value(0)},
                       {"PrimaryVoltage", kestrine::dao::Value(100.0f)},
                       {"EMC_apply", kestrine::dao::Value(0)},
                       {"EMC_nwind", kestrine::dao::Value(0)}};
    columns.insert(columns.end(), more.begin(), more.end());
    return reading(owner_handle, columns);
  }
  kestrine::dao::Value value(int32_t reading_id, const std::string& column) {
    auto rs = db().OpenRecordset("SELECT " + column +
                                     " FROM [Readings Data Table] WHERE "
                                     "ReadingID = ?",
                                 {kestrine::dao::Value(reading_id)});
    return rs.Fields(0).value();
  }
  double number(int32_t reading_id, const std::string& column) {
    const kestrine::dao::Value v = value(reading_id, column);
    return v.is_null() ? -1.0e30 : v.as_double();
  }
  bool revised(int32_t handle) {
    auto rs = db().OpenRecordset("SELECT Revised FROM [Survey Structure] WHERE ID = ?",
                                 {kestrine::dao::Value(id_of(handle))});
    return !rs.Fields(0).value().is_null();
  }

  FakeTree tree;
  std::map<int32_t, int32_t> ids;
  std::vector<std::pair<std::string, int32_t>> shown;
  // The display's routines the commands are given, recorded in `shown`.
  commands::NodeCommandServices services;
};

}  // namespace orvex::mainwin::testing

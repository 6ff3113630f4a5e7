// The output window's survey-tree ticks: a node counts only with every node above it
// ticked, so ticking a node under an unticked one ticks the path above it and unticks
// the nodes beside that path; what the selection then takes is that node's branch and
// what counted before, and a tree that counts nothing refuses the export.
#include "../support/survey_db_test_support.h"
#include "press_options_test_support.h"

#include "export/output_window_state.h"
#include "export/selection/selection_condition.h"
#include "export/window/output_data_command.h"
#include "export/window/output_tree_ticks.h"
#include "export/window/output_window.h"

#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

// Root(1) > Dipole-Dipole(2) > L1(3), L2(4); Root > Pole-Dipole(5) > L3(6).
class TickTree final : public TickableNodeTree {
 public:
  struct Node {
    int32_t parent;
    bool checked;
    int32_t id;
  };
  int32_t NodeCount() const override { return static_cast<int32_t>(nodes.size()); }
  bool NodeChecked(int32_t node) const override { return at(node).checked; }
  int32_t NodeParent(int32_t node) const override { return at(node).parent; }
  std::string GetNodeKey(int32_t node) const override {
    return "ID_" + std::to_string(at(node).id);
  }
  void setNodeChecked(int32_t node, bool checked) override {
    nodes[static_cast<size_t>(node - 1)].checked = checked;
  }
  // The user's click on a node's box: the box flips, then the window is told.
  bool click(int32_t node) {
    setNodeChecked(node, !NodeChecked(node));
    return node_ticked(*this, node);
  }
  std::string ticks() const {
    std::string out;
    for (const Node& n : nodes) out += n.checked ? '1' : '0';
    return out;
  }
  std::vector<Node> nodes{{0, true, 1}, {1, true, 2}, {2, true, 3},
                          {2, true, 4}, {1, true, 5}, {5, true, 6}};

 private:
  const Node& at(int32_t node) const { return nodes.at(static_cast<size_t>(node - 1)); }
};

TEST(OutputTreeTicks, TickingUnderAnUntickedNodeTicksThePathAndUnticksItsSides) {
  struct Case {
    const char* what;
    std::string before;           // ticks of nodes 1 to 6
    std::vector<int32_t> clicks;  // in order
    std::string after;
    int32_t counted;  // nodes the selection takes
  };
  const Case cases[] = {
      // The lines under the unticked array keep their ticks: they do not count.
      {"Root unticked, one line ticked", "111110", {1, 6}, "101111", 3},
      {"the line under an unticked array", "100111", {3}, "111011", 5},
      {"every ancestor unticked", "000000", {4}, "110100", 3},
      {"a tick under ticked nodes changes nothing else", "111011", {4}, "111111", 6},
      {"an untick changes nothing else", "111111", {2}, "101111", 3},
      {"Root unticked alone counts nothing", "111111", {1}, "011111", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TickTree tree;
    for (size_t i = 0; i < c.before.size(); ++i) tree.nodes[i].checked = c.before[i] == '1';
    for (const int32_t node : c.clicks) tree.click(node);
    EXPECT_EQ(tree.ticks(), c.after);
    EXPECT_EQ(counted_node_count(tree), c.counted);
  }
}

class OutputTreeSelectionTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    reset_output_window_state();
    reset_press_options_test();
    previous_ = kestrine::prompt::install_prompt(prompt_);
  }
  void TearDown() override {
    kestrine::prompt::install_prompt(previous_);
    SurveyDbTest::TearDown();
  }
  long readings_taken(const processing::NodeTree& tree) {
    auto rs = db().OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table] WHERE 1=1" +
                                 selection_node_part(&tree));
    return rs.Fields(0).value().as_long();
  }
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_ =
      std::make_shared<kestrine::prompt::ScriptedPrompt>();
  std::shared_ptr<kestrine::prompt::Prompt> previous_;
};

// Two lines of readings: with Root unticked and one line ticked the export takes that
// line's readings only, not the whole survey's.
TEST_F(OutputTreeSelectionTest, RootUntickedAndOneLineTickedTakesThatLine) {
  TickTree tree;
  const int32_t root = add_node("Root", 0);
  const int32_t array = add_node("Dipole-Dipole", root);
  const int32_t first = add_node("L1", array), second = add_node("L2", array);
  const int32_t other = add_node("Pole-Dipole", root), third = add_node("L3", other);
  const int32_t ids[] = {root, array, first, second, other, third};
  for (size_t i = 0; i < tree.nodes.size(); ++i) tree.nodes[i].id = ids[i];
  for (int k = 0; k < 5; ++k) add_reading(first, k);
  for (int k = 0; k < 3; ++k) add_reading(second, k);
  for (int k = 0; k < 7; ++k) add_reading(third, k);
  EXPECT_EQ(readings_taken(tree), 15);
  tree.click(4);
  tree.click(1);
  EXPECT_EQ(readings_taken(tree), 15) << "nothing counted takes every reading";
  tree.click(4);
  EXPECT_EQ(readings_taken(tree), 3);
}

// "Output Data" over a tree that counts no node says so and writes nothing.
TEST_F(OutputTreeSelectionTest, ATreeCountingNoNodeRefusesTheExport) {
  TickTree tree;
  tree.click(1);
  OutputWindow window({{}, [](int32_t, int32_t) {}, {}, {}, {}});
  window.site_map.tree = &tree;
  window.controls.command.output_format.index = 0;
  output_data_command(window);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"You have not ticked any survey data to export"});
}

}  // namespace
}  // namespace orvex::output

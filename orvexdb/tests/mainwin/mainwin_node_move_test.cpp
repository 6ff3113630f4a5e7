// Creating and moving survey-tree nodes, merging by name, and merging child lines that
// share a line number.
#include "../support/survey_tree_command_test_support.h"

#include "mainwin/node_commands/line_merge.h"
#include "mainwin/node_commands/node_move.h"
#include "processing/nodes/node_creation.h"
#include "view/view_state.h"

namespace orvex::mainwin::testing {
namespace {

class NodeMoveTest : public SurveyTreeCommandTest {
 protected:
  // The node-selection dialog picks the node of that ID (and no new child).
  void pick(int32_t id, const std::string& new_child = "") {
    processing::NodeSelection& dialog = processing::processing_state().node_selection;
    dialog.show_dialog = [id, new_child] {
      processing::NodeSelection& d = processing::processing_state().node_selection;
      d.selected_parent_key = "ID_" + std::to_string(id);
      d.new_node_name = new_child;
      util::util_state().dialog_cancelled = 0;
    };
  }
};

TEST_F(NodeMoveTest, MovingOntoANamesakeMergesReadingsAndChildren) {
  const int32_t from = add_line("Block A", kDipoleDipoleId);
  const int32_t to = add_line("Block B", kDipoleDipoleId);
  const int32_t moved = add_line("Line 100N", from);
  const int32_t below = add_line("Part 1", moved);
  const int32_t same = add_line("Line 100N", to);
  add_data(below);
  add_data(moved);
  add_data(moved);
  load();
  on_display(moved);
  pick(to);
  menu_move_node(tree_, kMoveCurrentNode);

  EXPECT_FALSE(node_exists(moved));
  EXPECT_EQ(readings_of(same), 2);
  EXPECT_EQ(owner_of(below), same);
  EXPECT_EQ(audit_rows().back(),
            (std::pair<std::string, std::string>{"Readings Data Table", "Node moved"}));
  EXPECT_TRUE(shown().empty()) << "no closing message";
}

TEST_F(NodeMoveTest, WithoutANamesakeTheNodeIsReownedAndApostrophesMatch) {
  const int32_t to = add_line("Target", kDipoleDipoleId);
  const int32_t first = add_line("O'Neil", kPoleDipoleId);
  add_data(first);
  load();
  on_display(first);
  pick(to);
  menu_move_node(tree_, kMoveCurrentNode);
  EXPECT_EQ(owner_of(first), to);
  EXPECT_EQ(readings_of(first), 1);

  // A second O'Neil moved to the same place is merged into the first.
  const int32_t second = add_line("O'Neil", kPoleDipoleId);
  add_data(second);
  load();
  on_display(second);
  menu_move_node(tree_, kMoveCurrentNode);
  EXPECT_FALSE(node_exists(second));
  EXPECT_EQ(readings_of(first), 2);
}

TEST_F(NodeMoveTest, RefusedDestinationsChangeNothing) {
  const int32_t holder = add_line("Holder", kDipoleDipoleId);
  const int32_t child = add_line("Child", holder);
  const int32_t grandchild = add_line("Grandchild", child);
  const int32_t data = add_line("Data", kPoleDipoleId);
  add_data(data);
  add_data(grandchild);
  load();
  struct Case {
    int32_t item, destination;
    const char* message;  // empty: a silent stop
  };
  const Case cases[] = {
      {kMoveCurrentNode, data,
       "You cannot move the current node to this location as it is a data node"},
      {kMoveCurrentNode, child, "You cannot move the current node to a location below itself"},
      {kMoveChildNodes, child, "You cannot move the current node to a location below itself"},
      {kMoveCurrentNode, holder, ""},
  };
  for (const Case& c : cases) {
    const size_t before = shown().size();
    on_display(holder);
    pick(c.destination);
    menu_move_node(tree_, c.item);
    if (*c.message)
      EXPECT_EQ(shown().back(), c.message) << c.destination;
    else
      EXPECT_EQ(shown().size(), before);
    EXPECT_EQ(owner_of(holder), kDipoleDipoleId);
    EXPECT_EQ(owner_of(child), holder);
    EXPECT_EQ(owner_of(grandchild), child);
  }
  // The root, and the children of a node without children: nothing.
  on_display(kRootId);
  menu_move_node(tree_, kMoveCurrentNode);
  on_display(data);
  menu_move_node(tree_, kMoveChildNodes);
  EXPECT_EQ(owner_of(data), kPoleDipoleId);
}

TEST_F(NodeMoveTest, ChildNodesOnlyMovesEachChildAndKeepsTheNode) {
  const int32_t from = add_line("From", kDipoleDipoleId);
  const int32_t to = add_line("To", kPoleDipoleId);
  const int32_t a = add_line("A", from), b = add_line("B", from);
  const int32_t b_there = add_line("B", to);
  add_data(a);
  add_data(b);
  load();
  on_display(from);
  pick(to);
  menu_move_node(tree_, kMoveChildNodes);
  EXPECT_TRUE(node_exists(from));
  EXPECT_EQ(owner_of(a), to);
  EXPECT_FALSE(node_exists(b));
  EXPECT_EQ(readings_of(b_there), 1);
}

TEST_F(NodeMoveTest, MoveNodeMergesTheSubtreeByName) {
  const int32_t from = add_line("From", kDipoleDipoleId);
  const int32_t to = add_line("To", kPoleDipoleId);
  const int32_t a = add_line("A", from), b = add_line("B", from);
  const int32_t b_there = add_line("B", to);
  add_data(a);
  add_data(b);
  load();
  // Inside its own subtree: refused.
  EXPECT_FALSE(move_node(tree_, 0, handle(from), a));
  EXPECT_EQ(owner_of(a), from);

  EXPECT_TRUE(move_node(tree_, 0, handle(from), to));
  EXPECT_EQ(owner_of(a), to);
  EXPECT_EQ(readings_of(a), 1) << "a re-owned child keeps its readings";
  EXPECT_FALSE(node_exists(b));
  EXPECT_EQ(readings_of(b_there), 1);
  EXPECT_TRUE(node_exists(from)) << "a node with children keeps its row";
}

TEST_F(NodeMoveTest, AFailedMoveLeavesEveryNodeWhereItWas) {
  const int32_t from = add_line("From", kDipoleDipoleId);
  const int32_t to = add_line("To", kPoleDipoleId);
  const int32_t a = add_line("A", from), b = add_line("B", from);
  add_line("B", to);
  load();
  // Without the readings table the merge of B fails after A was already re-owned.
  db::close_table_recordset(survey().readings);
  db().Execute("DROP TABLE [Readings Data Table]");
  EXPECT_FALSE(move_node(tree_, 0, handle(from), to));
  EXPECT_EQ(owner_of(a), from);
  EXPECT_TRUE(node_exists(b));
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown().back().rfind("An error occurred while moving the node: ", 0), 0u);
}

TEST_F(NodeMoveTest, CreatingANodeAddsItOnceAndShowsTheRoot) {
  pick(kDipoleDipoleId, "Line 500N");
  int32_t shown_node = 0;
  commands::SurveyTreeServices services = commands::program_survey_tree_services();
  services.display_node = [&](int32_t node, bool, int32_t&) {
    shown_node = node;
    view::view_state().current_node = node;
  };
  load();
  menu_create_node(services);
  menu_create_node(services);
  EXPECT_EQ(count("SELECT COUNT(*) FROM [Survey Structure] WHERE Name = 'Line 500N'"), 1);
  EXPECT_EQ(shown_node, 1);
  EXPECT_NE(view_.GetKeyNode(QString("ID_") +
                             QString::number(count("SELECT MAX(ID) FROM [Survey Structure]"))),
            0);
}

class LineMergeTest : public SurveyTreeCommandTest {
 protected:
  void SetUp() override {
    SurveyTreeCommandTest::SetUp();
    parent_ = add_line("Lines", kDipoleDipoleId);
  }
  int32_t parent_ = 0;
};

TEST_F(LineMergeTest, ChildrenSharingALineNumberBecomeTheFirstChild) {
  const int32_t first = add_line("Line 100", parent_, Value(100.0));
  const int32_t second = add_line("Line 100 repeat", parent_, Value(100.0));
  const int32_t third = add_line("Line 100 third", parent_, Value(100.0));
  // Not exactly representable: the stored single must still match its twin.
  const int32_t x = add_line("Line 100.1", parent_, Value(100.1));
  const int32_t y = add_line("Line 100.1 b", parent_, Value(100.1));
  const int32_t alone = add_line("Line 300", parent_, Value(300.0));
  const int32_t blank1 = add_line("No number", parent_);
  const int32_t blank2 = add_line("No number 2", parent_);
  const int32_t below = add_line("Segment", third);
  const int32_t elsewhere = add_line("Line 100", kPoleDipoleId, Value(100.0));
  for (int32_t id : {first, second, third, x, y, alone, blank1, elsewhere}) add_data(id);
  add_data(third);
  load();
  on_display(parent_);
  menu_merge_lines(tree_);

  EXPECT_EQ(readings_of(first), 4);
  EXPECT_FALSE(node_exists(second));
  EXPECT_FALSE(node_exists(third));
  EXPECT_EQ(owner_of(below), first) << "the children of a merged node move to the survivor";
  EXPECT_EQ(readings_of(x), 2);
  EXPECT_FALSE(node_exists(y));
  EXPECT_TRUE(node_exists(alone));
  EXPECT_TRUE(node_exists(blank1));
  EXPECT_TRUE(node_exists(blank2));
  EXPECT_EQ(readings_of(elsewhere), 1) << "only children of the node are compared";
  long merged_rows = 0;
  for (const auto& row : audit_rows())
    if (row == std::pair<std::string, std::string>{"Readings Data Table", "Lines merged"})
      ++merged_rows;
  EXPECT_EQ(merged_rows, 1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"The nodes have been merged"}));
}

TEST_F(LineMergeTest, NothingToMergeIsSaidAndTheRootDoesNothing) {
  struct Case {
    int32_t node;
    std::vector<std::pair<std::string, double>> children;
    const char* message;
  };
  const Case cases[] = {
      {0, {}, "The specified node does not have any child nodes to merge"},
      {0, {{"L1", 1.0}, {"L2", 2.0}}, "No nodes with matching line numbers were found"},
      {kRootId, {}, nullptr},
  };
  for (const Case& c : cases) {
    prompt_->clear();
    const int32_t node = c.node ? c.node : add_line("Parent", kDipoleDipoleId);
    for (const auto& [name, number] : c.children) add_line(name, node, Value(number));
    load();
    on_display(node);
    const size_t nodes_before =
        static_cast<size_t>(count("SELECT COUNT(*) FROM [Survey Structure]"));
    menu_merge_lines(tree_);
    if (c.message)
      EXPECT_EQ(shown(), (std::vector<std::string>{c.message}));
    else
      EXPECT_TRUE(shown().empty());
    EXPECT_EQ(static_cast<size_t>(count("SELECT COUNT(*) FROM [Survey Structure]")), nodes_before);
  }
  EXPECT_TRUE(audit_rows().empty() || audit_rows().back().second != "Lines merged");
}

}  // namespace
}  // namespace orvex::mainwin::testing

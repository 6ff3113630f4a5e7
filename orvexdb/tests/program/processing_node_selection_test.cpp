// The checked-node list of a survey tree, and picking or creating a node through the
// node-selection dialog.
#include "../support/site_map_test_support.h"

#include "processing/nodes/checked_nodes.h"
#include "processing/nodes/node_creation.h"
#include "processing/processing_state.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvex::processing {
namespace {

using testing::FakeTree;

// Root 1 > survey type 5 > lines 12 and 13; root > survey type 6 > line 20.
FakeTree survey_tree(std::vector<bool> checked) {
  const std::vector<std::pair<int32_t, int32_t>> shape = {{1, 0},  {5, 1}, {12, 2},
                                                          {13, 2}, {6, 1}, {20, 5}};
  std::vector<FakeTree::Node> nodes;
  for (size_t i = 0; i < shape.size(); ++i)
    nodes.push_back({shape[i].first, shape[i].second, checked[i]});
  return FakeTree(nodes);
}

TEST(CheckedNodeList, ListsTheNodesWhoseAncestorsAreAllChecked) {
  struct Case {
    std::vector<bool> checked;
    const char* list;
    int32_t left_out;
  };
  const Case cases[] = {
      {{true, true, true, true, true, true}, "1,5,12,13,6,20", 0},
      // An unchecked line under a checked survey type.
      {{true, true, false, true, true, true}, "1,5,13,6,20", 1},
      // A checked line under an unchecked survey type.
      {{true, true, true, true, false, true}, "1,5,12,13", 2},
      // An unchecked root leaves every node out.
      {{false, true, true, true, true, true}, "", 6},
      {{false, false, false, false, false, false}, "", 6},
  };
  for (const auto& c : cases) {
    const FakeTree tree = survey_tree(c.checked);
    int32_t listed = 3, left_out = -1;
    std::string list = "stale";
    get_checked_node_list(tree, listed, left_out, list);
    EXPECT_EQ(list, c.list);
    EXPECT_EQ(left_out, c.left_out);
    EXPECT_EQ(listed, 3 + 6 - c.left_out);
  }
}

TEST(CheckedNodeList, MembershipMatchesWholeIDs) {
  EXPECT_TRUE(node_in_list("1,5,12", 12));
  EXPECT_TRUE(node_in_list("1,5,12", 1));
  EXPECT_FALSE(node_in_list("1,5,12", 2));
  EXPECT_FALSE(node_in_list("112,5", 12));
  EXPECT_FALSE(node_in_list("", 0));
}

TEST(NodeLineNumber, ReadsTheNumberAfterLine) {
  const std::pair<const char*, float> cases[] = {
      {"Line 12N", 12}, {"line 7", 7},    {"LINE 5S", -5}, {"Line 3.5W", -3.5f},
      {"Line A", 0},    {"Line", -99999}, {"North 3", 0},  {"Lin", 0}};
  for (const auto& [name, number] : cases) EXPECT_EQ(node_line_number(name), number) << name;
}

class NodeCreationTest : public testing::SiteMapTest {
 protected:
  void SetUp() override {
    SiteMapTest::SetUp();
    root_ = add_node("Root", 0);
    parent_ = add_node("Dipole-Dipole Data", root_);
    existing_ = add_node("Line 100N", parent_);
    db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
  }
  // The dialog: Done with the picked parent and the typed texts, or Cancel.
  void dialog(bool done, const std::string& name, int32_t parent = -1) {
    NodeSelection& s = processing_state().node_selection;
    s.show_dialog = [this, done, name, parent, &s] {
      ++shown_;
      if (!done) {
        util::util_state().dialog_cancelled = -1;
        return;
      }
      s.selected_parent_key = "ID_" + std::to_string(parent < 0 ? parent_ : parent);
      s.new_node_name = name;
      s.new_node_description = "made in a test";
      s.new_node_use_res = 0;
      util::util_state().dialog_cancelled = 0;
    };
  }
  int32_t root_ = 0, parent_ = 0, existing_ = 0, shown_ = 0;
};

TEST_F(NodeCreationTest, CancelOrAMissingRequiredNameWritesNothing) {
  view::view_state().current_node = 4;
  const long before = row_count("Survey Structure");
  dialog(false, "Line 1");
  EXPECT_EQ(select_or_create_node(0), -1);
  dialog(true, "");
  EXPECT_EQ(select_or_create_node(1), -1);
  EXPECT_EQ(shown_, 2);
  EXPECT_EQ(row_count("Survey Structure"), before);
  EXPECT_EQ(view::view_state().current_node, 4);
  // No dialog installed is a fault of the window's wiring, not a cancel.
  processing_state().node_selection.show_dialog = nullptr;
  try {
    select_or_create_node(0);
    ADD_FAILURE() << "went on without the dialog";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "The node-selection dialog is not installed");
  }
  EXPECT_EQ(row_count("Survey Structure"), before);
}

TEST_F(NodeCreationTest, NoNameReturnsThePickedNode) {
  view::view_state().current_node = 4;
  dialog(true, "");
  EXPECT_EQ(select_or_create_node(0), parent_);
  EXPECT_EQ(survey().structure.rs.Fields("ID").value().as_long(), parent_);
  EXPECT_EQ(view::view_state().current_node, 4);
}

TEST_F(NodeCreationTest, ExistingChildIsFoundWithoutRegardToLetterCase) {
  const long before = row_count("Survey Structure");
  dialog(true, "LINE 100n");
  EXPECT_EQ(select_or_create_node(1), existing_);
  EXPECT_EQ(row_count("Survey Structure"), before);
  EXPECT_EQ(view::view_state().current_node, -1);
  // The same name under another parent is another node.
  dialog(true, "Line 100N", root_);
  const int32_t other = select_or_create_node(1);
  EXPECT_NE(other, existing_);
  EXPECT_EQ(row_count("Survey Structure"), before + 1);
}

TEST_F(NodeCreationTest, NewChildIsAddedWithItsLineNumberAndFlags) {
  for (const char* name : {"Line O'Hara", "LINE 5S"}) {
    dialog(true, name);
    const int32_t id = select_or_create_node(1);
    ASSERT_GT(id, existing_) << name;
    auto rs = db().OpenRecordset(
        "SELECT Name, Owner, Description, LineNumber, NumChildren, NumData, UseData, UseRes, "
        "UseIP, Validated, Revised FROM [Survey Structure] WHERE ID = ?",
        {kestrine::dao::Value(id)});
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Fields("Name").value().as_text(), name);
    EXPECT_EQ(rs.Fields("Owner").value().as_long(), parent_);
    EXPECT_EQ(rs.Fields("Description").value().as_text(), "made in a test");
    EXPECT_EQ(rs.Fields("LineNumber").value().as_double(),
              std::string(name) == "LINE 5S" ? -5.0 : 0.0);
    EXPECT_EQ(rs.Fields("NumChildren").value().as_long(), 0);
    EXPECT_EQ(rs.Fields("NumData").value().as_long(), 0);
    EXPECT_TRUE(rs.Fields("UseData").value().as_bool());
    EXPECT_FALSE(rs.Fields("UseRes").value().as_bool());
    EXPECT_TRUE(rs.Fields("UseIP").value().as_bool());
    EXPECT_EQ(rs.Fields("Validated").value().as_long(), 0);
    EXPECT_FALSE(rs.Fields("Revised").value().is_null());
    EXPECT_EQ(survey().structure.rs.Fields("ID").value().as_long(), id);
    // Asked again, the node is found, not added twice.
    EXPECT_EQ(select_or_create_node(1), id);
  }
}

}  // namespace
}  // namespace orvex::processing

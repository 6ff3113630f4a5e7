// Loading the survey tree into the tree view control, and recounting the readings of
// every node.
#include "support/application_environment.h"
#include "../support/survey_db_test_support.h"

#include "db/survey_recordsets.h"
#include "dbmaint/survey/survey_tree_load.h"

#include "dao/layer_state.h"

#include "qeltree/vb_tree_view.h"

#include <QApplication>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvex::dbmaint {
namespace {

using db::testing::SurveyDbTest;
using kestrine::dao::Value;
using qel::VBTreeView;

constexpr const char* kNoNodes =
    "There is a problem with the database structure as no nodes were located";
constexpr const char* kOrphans =
    "There is a problem with the database structure as some nodes appear to be orphans";

// The six survey-type nodes of a new file in name order, each with its ID.
const std::vector<std::pair<std::string, int32_t>> kSurveyTypes{
    {"Dipole-Dipole Data", 3}, {"Gradient Data", 5},  {"Inversion Data", 6},
    {"Pole-Dipole Data", 2},   {"Pole-Pole Data", 4}, {"TEM Data", 7}};

class SurveyTreeTest : public SurveyDbTest {
 protected:
  // Loads the database into the view; returns the status, preset to 0.
  int32_t load(VBTreeView& view) {
    HostedTree<VBTreeView> tree(view);
    int32_t status = 0;
    load_survey_structure(survey(), tree, status);
    return status;
  }
  int32_t load() { return load(view_); }
  // A node as node creation makes it, with its use flag set.
  int32_t add_node(const std::string& name, int32_t owner) {
    const int32_t id = SurveyDbTest::add_node(name, owner);
    db().Execute("UPDATE [Survey Structure] SET UseData = -1 WHERE ID = ?", {Value(id)});
    return id;
  }
  void set_owner(int32_t id, int32_t owner) {
    db().Execute("UPDATE [Survey Structure] SET Owner = ? WHERE ID = ?", {Value(owner), Value(id)});
  }
  int handle(int32_t id) const {
    return view_.GetKeyNode(QString::fromStdString("ID_" + std::to_string(id)));
  }
  std::string text(int h) const { return view_.NodeText(h).toStdString(); }
  // Texts of the children of a node, in tree order.
  std::vector<std::string> children(int h) const {
    std::vector<std::string> names;
    for (int c = view_.NodeChild(h); c != 0; c = view_.NodeNextSibling(c)) names.push_back(text(c));
    return names;
  }
  std::vector<std::string> shown() const { return prompt_->texts(); }

  int argc_ = 1;
  char name_[16] = "orvexdb_tests";
  char* argv_[2] = {name_, nullptr};
  kestrine::testing::TestApplication<QApplication> app_{argc_, argv_};
  VBTreeView view_;
};

TEST_F(SurveyTreeTest, ANewFileLoadsAsRootAndSixSurveyTypesInNameOrder) {
  db().Execute("UPDATE [Survey Structure] SET UseData = 0 WHERE ID IN (4, 6)");
  view_.setCheckBoxes(true);
  ASSERT_EQ(load(), 0);
  EXPECT_TRUE(shown().empty());
  ASSERT_EQ(view_.NodeCount(), 7);
  EXPECT_EQ(handle(1), 1);
  EXPECT_EQ(view_.GetNodeKey(1).toStdString(), "ID_1");
  EXPECT_EQ(text(1), "Root");
  EXPECT_EQ(view_.NodeParent(1), 0);
  EXPECT_TRUE(view_.NodeExpanded(1));
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kSurveyTypes.size(); ++i) {
    const auto& [name, id] = kSurveyTypes[i];
    names.push_back(name);
    const int h = static_cast<int>(i) + 2;  // load order: the root, then by name
    EXPECT_EQ(handle(id), h) << name;
    EXPECT_EQ(text(h), name);
    EXPECT_EQ(view_.NodeParent(h), 1);
    EXPECT_EQ(view_.NodeChecked(h), id != 4 && id != 6) << name;
  }
  EXPECT_EQ(children(1), names);
}

TEST_F(SurveyTreeTest, KeysHandlesAndTextOrderOfLineNodes) {
  const int32_t line9 = add_node("Line 9", 3);
  const int32_t line10 = add_node("Line 10", 3);
  const int32_t group = add_node("Group", 7);
  const int32_t member = add_node("Member", group);
  ASSERT_EQ(load(), 0);
  EXPECT_EQ(view_.NodeCount(), 11);
  EXPECT_EQ(children(handle(3)), (std::vector<std::string>{"Line 10", "Line 9"}));
  EXPECT_EQ(view_.GetNodeKey(handle(line10)).toStdString(), "ID_" + std::to_string(line10));
  EXPECT_EQ(survey_node_key(12), "ID_12");
  EXPECT_EQ(survey_node_id("ID_12"), 12);
  EXPECT_EQ(survey_node_id(survey_node_key(line9)), line9);
  EXPECT_EQ(view_.NodeParent(handle(member)), handle(group));
  EXPECT_TRUE(view_.NodeExpanded(handle(group)));
  EXPECT_TRUE(view_.NodeExpanded(handle(7)));
  EXPECT_FALSE(view_.NodeExpanded(handle(member)));
  // Without check boxes nothing is ticked.
  EXPECT_FALSE(view_.NodeChecked(handle(line9)));
}

TEST_F(SurveyTreeTest, ANodeBeforeItsOwnerInTheQueryLandsUnderItOnePassLater) {
  const int32_t mid = add_node("Mid", 1);
  const int32_t leaf = add_node("Leaf", mid);
  const int32_t high = add_node("High", 1);
  // Mid now hangs below High, whose ID is above Mid's: the query (by Owner) meets Leaf
  // (Owner = Mid) before Mid (Owner = High).
  set_owner(mid, high);
  ASSERT_GT(high, mid);
  ASSERT_EQ(load(), 0);
  ASSERT_EQ(view_.NodeCount(), 10);
  EXPECT_EQ(view_.NodeParent(handle(leaf)), handle(mid));
  EXPECT_EQ(view_.NodeParent(handle(mid)), handle(high));
  // Leaf came in the second pass: last in load order.
  EXPECT_EQ(handle(leaf), 10);
  EXPECT_LT(handle(mid), handle(leaf));
  EXPECT_TRUE(view_.NodeExpanded(handle(mid)));
}

TEST_F(SurveyTreeTest, TwoTreesLoadedFromOneDatabaseGiveEqualHandlesForEqualKeys) {
  std::vector<int32_t> ids{1, 2, 3, 4, 5, 6, 7};
  for (const char* n : {"Line 3", "Line 1", "Line 2"}) ids.push_back(add_node(n, 2));
  ids.push_back(add_node("Under", ids.back()));
  VBTreeView other;
  other.AddNode(0, VBTreeView::rLast, "stale", "left from before");
  other.setCheckBoxes(true);
  ASSERT_EQ(load(), 0);
  ASSERT_EQ(load(other), 0);
  EXPECT_EQ(other.GetKeyNode("stale"), 0);
  EXPECT_EQ(other.NodeCount(), view_.NodeCount());
  for (int32_t id : ids) {
    const QString key = QString::fromStdString("ID_" + std::to_string(id));
    EXPECT_EQ(other.GetKeyNode(key), view_.GetKeyNode(key)) << id;
    EXPECT_NE(view_.GetKeyNode(key), 0) << id;
  }
}

TEST_F(SurveyTreeTest, IdsNearTheTopOfTheRangeLoad) {
  db().Execute("INSERT INTO [Survey Structure] (ID, Name, Owner, UseData) VALUES (?, ?, ?, ?)",
               {Value(2147483000), Value("Far line"), Value(3), Value(true)});
  db().Execute("INSERT INTO [Survey Structure] (ID, Name, Owner, UseData) VALUES (?, ?, ?, ?)",
               {Value(2147483647), Value("Farther"), Value(2147483000), Value(true)});
  ASSERT_EQ(load(), 0);
  EXPECT_EQ(view_.NodeCount(), 9);
  EXPECT_EQ(view_.NodeParent(handle(2147483647)), handle(2147483000));
  EXPECT_EQ(view_.NodeParent(handle(2147483000)), handle(3));
}

TEST_F(SurveyTreeTest, StructureFaultsAreReportedWithStatusMinusOne) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string message;
    int nodes;  // nodes in the tree afterwards
    std::vector<std::string> missing;
  };
  // Line nodes under Dipole-Dipole Data, by name.
  const auto lines = [this](const std::vector<std::string>& names) {
    std::map<std::string, int32_t> ids;
    for (const std::string& n : names) ids[n] = add_node(n, 3);
    return ids;
  };
  const std::string null_error =
      "There was an error with the database structure: Invalid use of Null";
  const std::vector<Case> cases{
      {"empty table", [this] { db().Execute("DELETE FROM [Survey Structure]"); }, kNoNodes, 1, {}},
      {"deleted owner",
       [&, this] {
         auto ids = lines({"Gone", "Line 1"});
         add_node("Line 2", ids["Gone"]);
         add_node("Line 3", add_node("Line 2b", ids["Gone"]));
         db().Execute("DELETE FROM [Survey Structure] WHERE ID = ?", {Value(ids["Gone"])});
       },
       kOrphans,
       8,
       {"Gone", "Line 2", "Line 2b", "Line 3"}},
      {"own owner",
       [&, this] {
         auto ids = lines({"Self", "Line 1"});
         set_owner(ids["Self"], ids["Self"]);
       },
       kOrphans,
       8,
       {"Self"}},
      {"owner loop",
       [&, this] {
         auto ids = lines({"A", "B", "Line 1"});
         set_owner(ids["A"], ids["B"]);
         set_owner(ids["B"], ids["A"]);
       },
       kOrphans,
       8,
       {"A", "B"}},
      {"null name",
       [this] { db().Execute("UPDATE [Survey Structure] SET Name = Null WHERE ID = 4"); },
       null_error,
       -1,
       {}},
      {"null owner",
       [this] { db().Execute("UPDATE [Survey Structure] SET Owner = Null WHERE ID = 5"); },
       null_error,
       -1,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_new_file();
    make_tables();
    prompt_->clear();
    c.damage();
    view_.Clear();
    view_.AddNode(0, VBTreeView::rLast, "before", "Before");
    EXPECT_EQ(load(), -1);
    EXPECT_EQ(shown(), std::vector<std::string>{c.message});
    if (c.nodes >= 0) {
      EXPECT_EQ(view_.NodeCount(), c.nodes);
    }
    if (c.message == kNoNodes) {
      EXPECT_EQ(view_.GetKeyNode("before"), 1);
    }
    // The other nodes are in the tree, under their owners.
    if (c.message == kOrphans) {
      EXPECT_EQ(view_.NodeParent(handle(3)), 1);
      const std::vector<std::string> under = children(handle(3));
      for (const std::string& m : c.missing)
        EXPECT_EQ(std::count(under.begin(), under.end(), m), 0) << m;
      EXPECT_EQ(std::count(under.begin(), under.end(), "Line 1"), 1);
    }
  }

  // A Yes/No field is never Null: a use flag a file holds as Null loads as No.
  start_new_file();
  make_tables();
  prompt_->clear();
  db().Execute("UPDATE [Survey Structure] SET UseData = -1 WHERE ID = 5");
  db().Execute("UPDATE [Survey Structure] SET UseData = Null WHERE ID = 6");
  view_.setCheckBoxes(true);
  EXPECT_EQ(load(), 0);
  EXPECT_TRUE(shown().empty());
  EXPECT_FALSE(view_.NodeChecked(handle(6)));
  EXPECT_TRUE(view_.NodeChecked(handle(5)));
}

class NodeCountTest : public SurveyDbTest {
 protected:
  // The program-wide recordset, opened as opening the file does, once the nodes exist.
  void open_structure() {
    db::open_table_recordset(survey(), survey().structure,
                             "SELECT * FROM [Survey Structure] ORDER BY Owner,Name");
  }
  int32_t num_data(int32_t id) {
    auto rs =
        db().OpenRecordset("SELECT NumData FROM [Survey Structure] WHERE ID = ?", {Value(id)});
    return rs.Fields(0).value().as_long();
  }
};

TEST_F(NodeCountTest, EachNodeCountsOnlyTheReadingsFiledDirectlyUnderIt) {
  const int32_t line = add_node("Line 1", 3);
  const int32_t other = add_node("Line 2", 3);
  const int32_t stale = add_node("Line 3", 3);
  const int32_t child = add_node("Sub", line);
  {
    kestrine::dao::BulkWrite scope(db());
    for (int i = 0; i < 250; ++i) add_reading(line, i);
  }
  for (int i = 0; i < 3; ++i) add_reading(other, i);
  add_reading(child, 1);
  // Readings whose node is gone, and a count left from before.
  for (int i = 0; i < 4; ++i) add_reading(999, i);
  db().Execute("UPDATE [Survey Structure] SET NumData = 77 WHERE ID IN (?, 1)", {Value(stale)});
  open_structure();

  update_node_data_counts();
  EXPECT_EQ(kestrine::dao::layer_state().current_sql,
            "SELECT DISTINCTROW [Readings Data Table].Owner, Count(*) AS Num From "
            "[Readings Data Table] GROUP BY [Readings Data Table].Owner;");
  const std::map<int32_t, int32_t> expected{{1, 0},     {3, 0},     {line, 250}, {other, 3},
                                            {stale, 0}, {child, 1}, {7, 0}};
  for (const auto& [id, n] : expected) EXPECT_EQ(num_data(id), n) << id;
  auto rs = db().OpenRecordset("SELECT SUM(NumData) AS S FROM [Survey Structure]");
  EXPECT_EQ(rs.Fields(0).value().as_long(), 254);

  // Without any reading every count goes back to 0.
  db().Execute("DELETE FROM [Readings Data Table]");
  update_node_data_counts();
  EXPECT_EQ(num_data(line), 0);
  EXPECT_EQ(num_data(child), 0);
}

}  // namespace
}  // namespace orvex::dbmaint

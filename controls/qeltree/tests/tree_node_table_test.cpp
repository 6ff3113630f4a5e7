// The node table alone: keys, renumbering after deletions, held deletions, placement
// and the image-index rule.
#include "qeltree/tree_node_table.h"

#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qel {
namespace {

struct Table {
  std::unique_ptr<QTreeWidgetItem> root = std::make_unique<QTreeWidgetItem>();
  TreeNodeTable nodes{root.get()};
  ~Table() { nodes.clear(); }
  int add(const char* key, int relative = 0, NodeRelation rel = NodeRelation::Last) {
    return nodes.add(relative, rel, QString::fromLatin1(key), QString::fromLatin1(key),
                     QStringLiteral("tag ") + QString::fromLatin1(key));
  }
  // The texts of a parent's children in order.
  static std::vector<std::string> texts(QTreeWidgetItem* parent) {
    std::vector<std::string> out;
    for (int i = 0; i < parent->childCount(); ++i)
      out.push_back(parent->child(i)->text(0).toStdString());
    return out;
  }
  // Every live entry's item carries its own index.
  void expect_consistent() const {
    for (int i = 1; i <= nodes.count(); ++i) {
      ASSERT_NE(nodes.item(i), nullptr) << i;
      EXPECT_EQ(TreeNodeTable::index_of(nodes.item(i)), i);
      EXPECT_EQ(nodes.key_node(nodes.key(i)), i);
    }
  }
};

TEST(TreeNodeTable, KeysAreUniqueIgnoringCase) {
  Table t;
  ASSERT_EQ(t.add("ID_1"), 1);
  ASSERT_EQ(t.add("ID_2"), 2);
  EXPECT_EQ(t.add("ID_1"), 0);
  EXPECT_EQ(t.add("id_2"), 0);
  EXPECT_EQ(t.nodes.count(), 2);
  EXPECT_EQ(t.root->childCount(), 2);
  EXPECT_FALSE(t.nodes.is_valid_key("Id_1"));
  EXPECT_TRUE(t.nodes.is_valid_key("ID_3"));
  EXPECT_TRUE(t.nodes.is_valid_key("ID_3"));  // the probe leaves the index alone
  EXPECT_EQ(t.nodes.key_node("id_2"), 2);
  EXPECT_EQ(t.nodes.key_node("ID_9"), 0);
  EXPECT_EQ(t.nodes.key(2), "ID_2");
  EXPECT_EQ(t.nodes.tag(2), "tag ID_2");
}

TEST(TreeNodeTable, DeletingRenumbersTheNodesBehind) {
  Table t;
  for (const char* k : {"a", "b", "c", "d", "e"}) t.add(k);
  ASSERT_TRUE(t.nodes.remove(3));
  EXPECT_EQ(t.nodes.count(), 4);
  EXPECT_EQ(t.nodes.live_items(), 4);
  EXPECT_EQ(t.nodes.key_node("d"), 3);
  EXPECT_EQ(t.nodes.key_node("e"), 4);
  EXPECT_EQ(t.nodes.key_node("a"), 1);
  EXPECT_TRUE(t.nodes.is_valid_key("c"));
  EXPECT_EQ(t.nodes.item(5), nullptr);
  t.expect_consistent();
  // The freed index is given out again at the end.
  EXPECT_EQ(t.add("c"), 5);
}

TEST(TreeNodeTable, DeletingASubtreeFreesAllItsKeys) {
  Table t;
  const int a = t.add("a");
  const int b = t.add("b", a);
  t.add("c", b);
  t.add("d");
  ASSERT_TRUE(t.nodes.remove(a));
  EXPECT_EQ(t.nodes.count(), 1);
  for (const char* k : {"a", "b", "c"}) EXPECT_TRUE(t.nodes.is_valid_key(k)) << k;
  EXPECT_EQ(t.nodes.key_node("d"), 1);
  t.expect_consistent();
}

TEST(TreeNodeTable, HeldDeletionsRenumberOnceAtRelease) {
  Table t;
  for (const char* k : {"a", "b", "c", "d", "e"}) t.add(k);
  t.nodes.hold_post_process(true);
  ASSERT_TRUE(t.nodes.remove(2));
  ASSERT_TRUE(t.nodes.remove(4));
  EXPECT_EQ(t.nodes.count(), 5);
  EXPECT_EQ(t.nodes.live_items(), 3);
  EXPECT_EQ(t.nodes.key_node("e"), 5);
  EXPECT_EQ(t.nodes.key_node("c"), 3);
  // A deleted node's key stays taken, and its index names nothing, until release.
  EXPECT_FALSE(t.nodes.is_valid_key("b"));
  EXPECT_EQ(t.nodes.key_node("b"), 0);
  EXPECT_EQ(t.nodes.item(2), nullptr);
  EXPECT_FALSE(t.nodes.remove(2));
  t.nodes.hold_post_process(false);
  EXPECT_EQ(t.nodes.count(), 3);
  EXPECT_EQ(t.nodes.key_node("c"), 2);
  EXPECT_EQ(t.nodes.key_node("e"), 3);
  EXPECT_TRUE(t.nodes.is_valid_key("b"));
  EXPECT_TRUE(t.nodes.is_valid_key("d"));
  t.expect_consistent();
}

TEST(TreeNodeTable, GrowingPastTheFirstTableKeepsEverything) {
  Table t;
  EXPECT_EQ(t.nodes.capacity(), 2048u);
  for (int i = 1; i <= 2049; ++i)
    ASSERT_EQ(t.nodes.add(0, NodeRelation::Last, QString("K%1").arg(i), {}, QString("T%1").arg(i)),
              i);
  EXPECT_EQ(t.nodes.capacity(), 2304u);
  for (int i : {1, 777, 2048, 2049}) {
    EXPECT_EQ(t.nodes.key_node(QString("k%1").arg(i)), i);
    EXPECT_EQ(t.nodes.tag(i), QString("T%1").arg(i));
  }
  t.expect_consistent();
}

TEST(TreeNodeTable, IndicesOutsideTheTableNameNoNode) {
  Table t;
  t.add("a");
  for (int bad : {-1, 0, 2, 1000000}) {
    EXPECT_EQ(t.nodes.item(bad), nullptr) << bad;
    EXPECT_FALSE(t.nodes.remove(bad)) << bad;
    EXPECT_EQ(t.nodes.key(bad), "") << bad;
    t.nodes.set_tag(bad, "x");
    if (bad != 0) {  // 0 is "no relative": a top-level node
      EXPECT_EQ(t.nodes.add(bad, NodeRelation::Last, "b", "b", {}), 0) << bad;
    }
  }
  EXPECT_EQ(t.nodes.tag(1), "tag a");
  EXPECT_EQ(t.nodes.count(), 1);
}

TEST(TreeNodeTable, EmptyKeysMayRepeatAndAreNeverFound) {
  Table t;
  EXPECT_EQ(t.add(""), 1);
  EXPECT_EQ(t.add(""), 2);
  EXPECT_TRUE(t.nodes.is_valid_key(""));
  EXPECT_EQ(t.nodes.key_node(""), 0);
}

struct PlacementCase {
  const char* name;
  bool under_parent;  // the new node ends up a child of "P" (else top-level)
  const char* relative;
  NodeRelation relation;
  const char* text;
  std::vector<std::string> expected;  // the siblings of the new node, in order
};

TEST(TreeNodeTable, PlacesNodesByRelation) {
  const std::vector<PlacementCase> cases = {
      {"previous on first child", true, "b", NodeRelation::Previous, "n", {"n", "b", "D", "f"}},
      {"previous on middle child", true, "D", NodeRelation::Previous, "n", {"b", "n", "D", "f"}},
      {"next on top-level node", false, "P", NodeRelation::Next, "n", {"P", "n", "Q"}},
      {"next on last child", true, "f", NodeRelation::Next, "n", {"b", "D", "f", "n"}},
      {"first under parent", true, "P", NodeRelation::First, "n", {"n", "b", "D", "f"}},
      {"last under parent", true, "P", NodeRelation::Last, "n", {"b", "D", "f", "n"}},
      {"sorted ignoring case", true, "P", NodeRelation::Sort, "c", {"b", "c", "D", "f"}},
      {"sorted ignoring case, upper", true, "P", NodeRelation::Sort, "E", {"b", "D", "E", "f"}},
      {"unknown relation is last",
       true,
       "P",
       static_cast<NodeRelation>(9),
       "n",
       {"b", "D", "f", "n"}},
      {"next without relative is last", false, nullptr, NodeRelation::Next, "n", {"P", "Q", "n"}},
      {"previous without relative is first",
       false,
       nullptr,
       NodeRelation::Previous,
       "n",
       {"n", "P", "Q"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Table t;
    const int p = t.add("P");
    t.add("Q");
    for (const char* k : {"b", "D", "f"}) t.add(k, p);
    const int rel = c.relative ? t.nodes.key_node(c.relative) : 0;
    const int added = t.nodes.add(rel, c.relation, "new", c.text, {});
    ASSERT_NE(added, 0);
    QTreeWidgetItem* it = t.nodes.item(added);
    QTreeWidgetItem* parent = it->parent() ? it->parent() : t.root.get();
    EXPECT_EQ(Table::texts(parent), c.expected);
    EXPECT_EQ(parent != t.root.get(), c.under_parent);
  }
}

TEST(TreeNodeTable, SortingChildrenIsOneLevelAndIgnoresCase) {
  Table t;
  const int p = t.add("P");
  const int z = t.nodes.add(p, NodeRelation::Last, "z", "zeta", {});
  t.nodes.add(p, NodeRelation::Last, "a", "Alpha", {});
  t.nodes.add(p, NodeRelation::Last, "m", "mu", {});
  t.nodes.add(z, NodeRelation::Last, "z2", "y", {});
  t.nodes.add(z, NodeRelation::Last, "z1", "x", {});
  TreeNodeTable::sort_children(t.nodes.item(p));
  EXPECT_EQ(Table::texts(t.nodes.item(p)), (std::vector<std::string>{"Alpha", "mu", "zeta"}));
  EXPECT_EQ(Table::texts(t.nodes.item(z)), (std::vector<std::string>{"y", "x"}));
  t.expect_consistent();
}

TEST(TreeNodeTable, ImageIndexRule) {
  struct Case {
    int index, count, stored, reported;
  };
  const std::vector<Case> cases = {
      {-1, 0, 0, -1}, {-1, 3, 3, -1}, {0, 3, 0, 0}, {2, 3, 2, 2}, {3, 3, 3, -1}, {7, 3, 3, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stored_image_index(c.index, c.count), c.stored) << c.index << "/" << c.count;
    EXPECT_EQ(reported_image_index(c.stored, c.count), c.reported) << c.index << "/" << c.count;
  }
  // An image added afterwards makes the stored count a real image.
  EXPECT_EQ(reported_image_index(stored_image_index(-1, 3), 4), 3);
}

}  // namespace
}  // namespace qel

// Node members and properties of the tree view: relationships, texts, images, check
// boxes, expansion, styles, and indices that name no node.
#include "tree_view_test_support.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace qel {
namespace {

using testing::App;
using testing::EventLog;
using testing::ShownTree;

TEST(TreeViewNodes, RelationshipsAndPaths) {
  ShownTree t;
  VBTreeView& v = t.view;
  EXPECT_EQ(v.NodeCount(), 5);
  EXPECT_EQ(v.NodeRoot(), t.a);
  EXPECT_EQ(v.NodeParent(t.a1), t.a);
  EXPECT_EQ(v.NodeParent(t.a), 0);
  EXPECT_EQ(v.NodeChild(t.a), t.a1);
  EXPECT_EQ(v.NodeChild(t.b), 0);
  EXPECT_EQ(v.NodeChildren(t.a), 2);
  EXPECT_EQ(v.NodeFirstSibling(t.c), t.a);
  EXPECT_EQ(v.NodeFirstSibling(t.a), t.a);
  EXPECT_EQ(v.NodeLastSibling(t.a), t.c);
  EXPECT_EQ(v.NodePreviousSibling(t.b), t.a);
  EXPECT_EQ(v.NodePreviousSibling(t.a), 0);
  EXPECT_EQ(v.NodeNextSibling(t.a1), t.a2);
  EXPECT_EQ(v.NodeNextSibling(t.a2), 0);
  // Visible order skips the collapsed children of A.
  EXPECT_EQ(v.NodeNext(t.a), t.b);
  v.Expand(t.a);
  EXPECT_EQ(v.NodeNext(t.a), t.a1);
  EXPECT_EQ(v.NodePrevious(t.b), t.a2);
  EXPECT_EQ(v.NodeFullPath(t.a1).toString(), "Alpha\\Alpha one");
  EXPECT_EQ(v.NodeFullPath(t.a1, "/").toString(), "Alpha/Alpha one");
  EXPECT_EQ(v.NodeLevel(t.a1), 2);
  EXPECT_EQ(v.NodeLevel(t.a), 1);
  EXPECT_EQ(v.GetNodeKey(t.a2), "a2");
  EXPECT_EQ(v.GetKeyNode("A2"), t.a2);
  EXPECT_EQ(v.GetKeyNode("nobody"), 0);
  EXPECT_EQ(v.NodeFirstVisible(), t.a);
  EXPECT_EQ(v.NodeLastVisible(), t.c);
  EXPECT_TRUE(v.NodeVisible(t.a1));
  v.Collapse(t.a);
  EXPECT_FALSE(v.NodeVisible(t.a1));
}

TEST(TreeViewNodes, DeletingThroughTheViewRenumbersAndCounts) {
  ShownTree t;
  VBTreeView& v = t.view;
  v.HoldDeletePostProcess(true);
  ASSERT_TRUE(v.DeleteNode(t.a));
  EXPECT_EQ(v.NodeCount(), 2);  // the items in the tree
  EXPECT_EQ(v.GetKeyNode("c"), 5);
  EXPECT_EQ(v.NodeText(t.a1), "");  // a held deleted node names nothing
  v.HoldDeletePostProcess(false);
  EXPECT_EQ(v.GetKeyNode("b"), 1);
  EXPECT_EQ(v.GetKeyNode("c"), 2);
  EXPECT_EQ(v.NodeText(1), "Beta");
  EXPECT_TRUE(v.IsValidKey("a1"));
  v.Clear();
  EXPECT_EQ(v.NodeCount(), 0);
  EXPECT_TRUE(v.IsValidKey("b"));
  EXPECT_EQ(v.AddNode(0, VBTreeView::rLast, "b", "again"), 1);
}

TEST(TreeViewNodes, TextsKeepTheirLength) {
  App app;
  VBTreeView v;
  const int empty = v.AddNode(0, VBTreeView::rLast, "e", "");
  const QString long_text(300, QChar('x'));
  const int longer = v.AddNode(0, VBTreeView::rLast, "l", long_text);
  EXPECT_EQ(v.NodeText(empty), "");
  EXPECT_EQ(v.NodeText(longer), long_text);
  v.setNodeText(empty, "now");
  EXPECT_EQ(v.NodeText(empty), "now");
  v.setNodeTag(longer, "tag");
  EXPECT_EQ(v.NodeTag(longer), "tag");
}

TEST(TreeViewNodes, ImagesFollowTheImageCountRule) {
  App app;
  VBTreeView v;
  EXPECT_EQ(v.AddIcon(QIcon()), 0);  // no image list yet
  ASSERT_TRUE(v.InitializeImageList(16, 16));
  QPixmap red(16, 16);
  red.fill(Qt::red);
  EXPECT_EQ(v.AddBitmap(red), 0);
  const int n = v.AddNode(0, VBTreeView::rLast, "n", "n", -1, 0);
  const int m = v.AddNode(0, VBTreeView::rLast, "m", "m", 0, 5);
  EXPECT_EQ(v.NodeImage(n), -1);
  EXPECT_EQ(v.NodeSelectedImage(n), 0);
  EXPECT_EQ(v.NodeImage(m), 0);
  EXPECT_EQ(v.NodeSelectedImage(m), -1);
  QPixmap blue(16, 16);
  blue.fill(Qt::blue);
  EXPECT_EQ(v.AddBitmap(blue, QColor(Qt::white)), 1);
  // Both unset images were stored as the old count, which is now the new image.
  EXPECT_EQ(v.NodeImage(n), 1);
  EXPECT_EQ(v.NodeSelectedImage(m), 1);
  v.setNodeImage(m, 7);
  EXPECT_EQ(v.NodeImage(m), -1);
  EXPECT_EQ(v.AddIcon(QIcon(red)), 2);
  EXPECT_EQ(v.NodeImage(m), 2);
}

TEST(TreeViewNodes, CheckBoxesOnlyWhileSwitchedOn) {
  App app;
  VBTreeView v;
  const int p = v.AddNode(0, VBTreeView::rLast, "p", "p");
  const int c1 = v.AddNode(p, VBTreeView::rLast, "c1", "c1");
  const int g = v.AddNode(c1, VBTreeView::rLast, "g", "g");
  v.setNodeChecked(p, true);
  EXPECT_FALSE(v.NodeChecked(p));
  v.setCheckBoxes(true);
  EXPECT_FALSE(v.NodeChecked(p));
  v.setNodeChecked(p, true);
  EXPECT_TRUE(v.NodeChecked(p));
  v.CheckChildren(p, false);
  EXPECT_TRUE(v.NodeChecked(p));
  v.CheckChildren(p, true);
  EXPECT_TRUE(v.NodeChecked(c1));
  EXPECT_TRUE(v.NodeChecked(g));
  v.setNodeChecked(p, false);
  EXPECT_FALSE(v.NodeChecked(p));
  v.setCheckBoxes(false);
  for (int i : {p, c1, g}) EXPECT_FALSE(v.NodeChecked(i)) << i;
  v.setCheckBoxes(true);
  for (int i : {p, c1, g})
    EXPECT_FALSE(v.NodeChecked(i)) << i;  // turning the boxes off cleared them
}

TEST(TreeViewNodes, ExpandWithChildrenOpensEveryLevel) {
  App app;
  VBTreeView v;
  EventLog log(v);
  const int p = v.AddNode(0, VBTreeView::rLast, "p", "p");
  const int c = v.AddNode(p, VBTreeView::rLast, "c", "c");
  const int g = v.AddNode(c, VBTreeView::rLast, "g", "g");
  v.AddNode(g, VBTreeView::rLast, "gg", "gg");
  v.Expand(p, true);
  for (int i : {p, c, g}) EXPECT_TRUE(v.NodeExpanded(i)) << i;
  EXPECT_EQ(log.events, (std::vector<std::string>{"BeforeExpand(1)", "AfterExpand(1)once",
                                                  "BeforeExpand(2)", "AfterExpand(2)once",
                                                  "BeforeExpand(3)", "AfterExpand(3)once"}));
  log.clear();
  v.Collapse(p);
  EXPECT_EQ(log.events, (std::vector<std::string>{"Collapse(1)"}));
  EXPECT_TRUE(v.NodeExpanded(c));
  EXPECT_TRUE(v.NodeExpandedOnce(p));
  log.clear();
  v.Expand(p);
  EXPECT_EQ(log.events, (std::vector<std::string>{"BeforeExpand(1)once", "AfterExpand(1)once"}));
}

TEST(TreeViewNodes, PlusButtonLetsAChildlessNodeExpandForLazyFilling) {
  App app;
  VBTreeView v;
  const int lazy = v.AddNode(0, VBTreeView::rLast, "lazy", "lazy", -1, -1, true);
  EXPECT_TRUE(v.NodePlusMinusButton(lazy));
  QObject::connect(&v, &VBTreeView::BeforeExpand, [&](int i, bool once) {
    if (!once) v.AddNode(i, VBTreeView::rLast, "child", "child");
  });
  v.Expand(lazy);
  EXPECT_EQ(v.NodeChildren(lazy), 1);
  EXPECT_TRUE(v.NodeExpanded(lazy));
  v.setNodePlusMinusButton(lazy, false);
  EXPECT_FALSE(v.NodePlusMinusButton(lazy));
}

TEST(TreeViewNodes, SortChildrenOneLevelOrAll) {
  App app;
  VBTreeView v;
  const int p = v.AddNode(0, VBTreeView::rLast, "p", "p");
  const int z = v.AddNode(p, VBTreeView::rLast, "z", "zed");
  v.AddNode(p, VBTreeView::rLast, "a", "Ant");
  v.AddNode(z, VBTreeView::rLast, "z2", "b");
  v.AddNode(z, VBTreeView::rLast, "z1", "A");
  v.SortChildren(p);
  EXPECT_EQ(v.NodeText(v.NodeChild(p)), "Ant");
  EXPECT_EQ(v.NodeText(v.NodeChild(z)), "b");
  v.SortChildren(p, true);
  EXPECT_EQ(v.NodeText(v.NodeChild(z)), "A");
}

TEST(TreeViewNodes, StylesAndDefaults) {
  App app;
  VBTreeView v;
  EXPECT_EQ(v.BorderStyle(), VBTreeView::bsFixedSingle);
  EXPECT_TRUE(v.HasButtons());
  EXPECT_TRUE(v.HasLines());
  EXPECT_TRUE(v.HasRootLines());
  EXPECT_FALSE(v.CheckBoxes());
  EXPECT_EQ(v.ItemHeight(), 18);
  EXPECT_EQ(v.ItemIndent(), 19);
  EXPECT_EQ(v.OLEDragMode(), VBTreeView::drgManual);
  EXPECT_EQ(v.OLEDropMode(), VBTreeView::drpManual);
  EXPECT_EQ(v.OLEDragInsertStyle(), VBTreeView::disInsertMark);
  EXPECT_FALSE(v.Initialize());  // already done at construction
  v.setBorderStyle(2);
  EXPECT_EQ(v.BorderStyle(), VBTreeView::bsFixedSingle);
  v.setBorderStyle(0);
  EXPECT_EQ(v.BorderStyle(), VBTreeView::bsNone);
  v.setBackColor(0x0000FF);  // red as 0x00BBGGRR
  EXPECT_EQ(v.treeWidget()->palette().color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(v.BackColor(), 0x0000FFu);
  v.setForeColor(0x80000005u);  // the system window colour
  EXPECT_EQ(v.treeWidget()->palette().color(QPalette::Text),
            v.treeWidget()->palette().color(QPalette::Base));
  v.setItemHeight(25);
  v.AddNode(0, VBTreeView::rLast, "n", "n");
  v.show();
  EXPECT_EQ(v.treeWidget()->visualItemRect(v.treeWidget()->topLevelItem(0)).height(), 25);
  EXPECT_EQ(v.property("ItemHeight").toInt(), 25);
}

TEST(TreeViewNodes, IndicesThatNameNoNodeDoNothing) {
  ShownTree t;
  VBTreeView& v = t.view;
  EventLog log(v);
  for (int bad : {-5, 0, 6, 100000}) {
    SCOPED_TRACE(bad);
    v.setNodeText(bad, "x");
    v.setNodeTag(bad, "x");
    v.setNodeChecked(bad, true);
    v.setNodeBold(bad, true);
    v.setNodeHilited(bad, true);
    v.setNodeImage(bad, 0);
    v.Expand(bad, true);
    v.Collapse(bad, true);
    v.SortChildren(bad, true);
    v.CheckChildren(bad, true);
    v.EnsureVisible(bad);
    v.setSelectedNode(bad);
    EXPECT_FALSE(v.DeleteNode(bad));
    EXPECT_FALSE(v.StartLabelEdit(bad));
    EXPECT_EQ(v.NodeText(bad), "");
    EXPECT_EQ(v.NodeParent(bad), 0);
    EXPECT_EQ(v.NodeLevel(bad), 0);
    EXPECT_FALSE(v.NodeFullPath(bad).isValid());
    EXPECT_FALSE(v.NodeHilited(bad));
  }
  EXPECT_EQ(v.NodeCount(), 5);
  EXPECT_TRUE(log.events.empty());
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(v.NodeHilited(i));
}

TEST(TreeViewNodes, HitTestUsesTheCursorNotTheArguments) {
  ShownTree t;
  VBTreeView& v = t.view;
  QPoint cursor = t.viewport()->mapToGlobal(t.label_centre(t.b));
  v.setCursorProvider([&] { return cursor; });
  EXPECT_EQ(v.HitTest(0, 0), t.b);
  EXPECT_EQ(v.HitTest(0, 0, false), t.b);
  cursor = t.viewport()->mapToGlobal(t.right_blank(t.c));
  EXPECT_EQ(v.HitTest(-1, -1, true), t.c);
  EXPECT_EQ(v.HitTest(-1, -1, false), 0);
  cursor = t.viewport()->mapToGlobal(QPoint(5, 390));
  EXPECT_EQ(v.HitTest(0, 0), 0);
}

}  // namespace
}  // namespace qel

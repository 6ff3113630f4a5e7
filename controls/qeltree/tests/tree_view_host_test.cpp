// The tree view inside a host window: fonts, scrolling, single expansion, resizing
// and the keys that belong to the host's focus chain.
#include "tree_view_test_support.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qel {
namespace {

using testing::App;
using testing::EventLog;

TEST(TreeViewHost, FontReachesTheTreeWhenSetAgain) {
  App app;
  VBTreeView v;
  QFont f = v.Font();
  f.setBold(true);
  f.setPointSize(14);
  v.setProperty("Font", f);
  EXPECT_TRUE(v.treeWidget()->font().bold());
  EXPECT_EQ(v.treeWidget()->font().pointSize(), 14);
  EXPECT_TRUE(v.Font().bold());
}

TEST(TreeViewHost, ScrollMovesTheBarsByTheirSteps) {
  App app;
  VBTreeView v;
  v.resize(120, 100);
  for (int i = 0; i < 60; ++i)
    v.AddNode(0, VBTreeView::rLast, QString("k%1").arg(i),
              QString("a rather long node text number %1").arg(i));
  v.show();
  (void)QTest::qWaitForWindowExposed(&v);
  QScrollBar* bar = v.treeWidget()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  struct Case {
    int direction;
    int expected;  // -1 maximum
  };
  const int step = bar->singleStep();
  const int page = bar->pageStep();
  const std::vector<Case> cases = {
      {VBTreeView::sEnd, -1},
      {VBTreeView::sHome, 0},
      {VBTreeView::sDown, step},
      {VBTreeView::sPageDown, step + page},
      {VBTreeView::sUp, page},
      {VBTreeView::sPageUp, 0},
      {42, 0},
  };
  for (const auto& c : cases) {
    v.Scroll(c.direction);
    EXPECT_EQ(bar->value(), c.expected < 0 ? bar->maximum() : c.expected) << c.direction;
  }
  v.Scroll(VBTreeView::sEnd);
  EXPECT_GT(v.NodeFirstVisible(), 1);
  EXPECT_GT(v.NodeLastVisible(), v.NodeFirstVisible());
  QScrollBar* h = v.treeWidget()->horizontalScrollBar();
  if (h->maximum() > 0) {
    v.Scroll(VBTreeView::sRight);
    EXPECT_EQ(h->value(), h->maximum());
    v.Scroll(VBTreeView::sLeft);
    EXPECT_EQ(h->value(), 0);
  }
}

TEST(TreeViewHost, SingleExpandCollapsesTheOpenSibling) {
  App app;
  VBTreeView v;
  v.setSingleExpand(true);
  const int a = v.AddNode(0, VBTreeView::rLast, "a", "a");
  v.AddNode(a, VBTreeView::rLast, "a1", "a1");
  const int b = v.AddNode(0, VBTreeView::rLast, "b", "b");
  v.AddNode(b, VBTreeView::rLast, "b1", "b1");
  v.Expand(a);
  EventLog log(v);
  v.Expand(b);
  EXPECT_TRUE(v.NodeExpanded(b));
  EXPECT_FALSE(v.NodeExpanded(a));
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"BeforeExpand(3)", "AfterExpand(3)once", "Collapse(1)"}));
}

TEST(TreeViewHost, CtrlTabMovesTheFocusAlongTheHost) {
  App app;
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  auto* before = new QLineEdit;
  auto* tree = new VBTreeView;
  auto* after = new QLineEdit;
  layout->addWidget(before);
  layout->addWidget(tree);
  layout->addWidget(after);
  tree->AddNode(0, VBTreeView::rLast, "a", "a");
  tree->AddNode(0, VBTreeView::rLast, "b", "b");
  host.show();
  (void)QTest::qWaitForWindowActive(&host);
  tree->treeWidget()->setFocus();
  tree->setSelectedNode(1);
  QTest::keyClick(tree->treeWidget(), Qt::Key_Down);
  EXPECT_EQ(tree->SelectedNode(), 2);  // arrows stay with the tree
  EventLog log(*tree);
  QTest::keyClick(tree->treeWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), after);
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "KeyDown(9)"), 1);
}

TEST(TreeViewHost, ResizingRaisesResize) {
  App app;
  VBTreeView v;
  int resized = 0;
  QObject::connect(&v, &VBTreeView::Resize, [&] { ++resized; });
  v.resize(200, 200);
  v.show();
  (void)QTest::qWaitForWindowExposed(&v);
  const int shown = resized;
  v.resize(250, 180);
  QApplication::processEvents();
  EXPECT_GT(resized, shown);
  EXPECT_EQ(v.treeWidget()->size(), QSize(250, 180));
}

}  // namespace
}  // namespace qel

// Drag and drop of the tree view: the private record, drop feedback, hover expansion
// and starting drags.
#include "qeltree/drag_record.h"
#include "tree_view_test_support.h"

#include <QDragMoveEvent>
#include <QDropEvent>

#include <gtest/gtest.h>

namespace qel {
namespace {

using testing::EventLog;
using testing::ShownTree;

QByteArray utf16le(const QString& s) {
  QByteArray b;
  for (QChar c : s) {
    b.append(char(c.unicode() & 0xFF));
    b.append(char(c.unicode() >> 8));
  }
  return b;
}

TEST(TreeDragRecord, ParsesOnlyWellFormedRecords) {
  struct Case {
    const char* text;
    bool result;
    quintptr tree, item;  // after the call; both start as 7 and 8
  };
  const std::vector<Case> cases = {
      {"H:123;N:456", true, 123, 456}, {"H:1;N:2", true, 1, 2},
      {"H:;N:5", false, 7, 8},        // ";N:" at position 3
      {"H:1;N:", false, 7, 8},        // six characters
      {"X:123;N:456", false, 7, 8},   // no "H:"
      {"H:123456", false, 7, 8},      // no ";N:"
      {"H:abc;N:456", true, 7, 456},  // a part that does not convert stays as passed
      {"H:12;N:x9", true, 12, 8},      {"H:0;N:456", false, 0, 456},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    quintptr tree = 7, item = 8;
    EXPECT_EQ(parse_drag_record(utf16le(QString::fromLatin1(c.text)), tree, item), c.result);
    EXPECT_EQ(tree, c.tree);
    EXPECT_EQ(item, c.item);
  }
  quintptr tree = 0, item = 0;
  EXPECT_TRUE(parse_drag_record(QStringLiteral("H:5;N:6") + QChar(0) + "junk", tree, item));
  EXPECT_EQ(item, 6u);  // the number ends at a NUL
  EXPECT_TRUE(parse_drag_record(drag_record_bytes(41, 97), tree, item));
  EXPECT_EQ(tree, 41u);
  EXPECT_EQ(item, 97u);
}

struct DragTree : ShownTree {
  qint64 clock = 0;
  QMimeData data;
  DragTree() {
    view.setClock([this] { return clock; });
    data.setText("outside");
  }
  bool entered = false;
  // The first notice enters (Qt sends moves only to a widget that took the enter).
  bool drag_over(QPoint p) {
    if (!entered) {
      QDragEnterEvent e(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport(), &e);
      entered = e.isAccepted();
      return entered;
    }
    QDragMoveEvent e(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &e);
    return e.isAccepted();
  }
  void drop(QPoint p) {
    entered = false;
    QDropEvent e(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &e);
  }
  QRect row(int i) { return view.treeWidget()->visualItemRect(find(i)); }
  std::pair<int, bool> drop_info() {
    quintptr id = 99;
    bool after = false;
    view.OLEGetDropInfo(id, after);
    return {view.NodeOfItemId(id), after};
  }
};

TEST(TreeViewDrop, InsertMarkFollowsTheHalfOfTheRow) {
  DragTree t;
  const QRect r = t.row(t.b);
  struct Case {
    const char* name;
    int y;
    bool after;
  };
  const std::vector<Case> cases = {
      {"upper half", r.top() + 1, false},
      {"on the halving line", r.top() + r.height() / 2, false},
      {"lower half", r.top() + r.height() / 2 + 1, true},
      {"last pixel", r.bottom(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(t.drag_over(QPoint(t.label_centre(t.b).x(), c.y)));
    EXPECT_EQ(t.drop_info(), std::make_pair(t.b, c.after));
  }
}

TEST(TreeViewDrop, DropHighlightReportsInsertAfter) {
  DragTree t;
  t.view.setOLEDragInsertStyle(VBTreeView::disDropHilite);
  t.drag_over(QPoint(t.label_centre(t.c).x(), t.row(t.c).top() + 1));
  EXPECT_EQ(t.drop_info(), std::make_pair(t.c, true));
  EXPECT_TRUE(t.view.NodeHilited(t.c));
  t.drag_over(t.label_centre(t.b));
  EXPECT_FALSE(t.view.NodeHilited(t.c));
  EXPECT_TRUE(t.view.NodeHilited(t.b));
  t.drop(t.label_centre(t.b));
  EXPECT_FALSE(t.view.NodeHilited(t.b));
}

TEST(TreeViewDrop, HoveringOnALabelExpandsOnceAfterASecond) {
  struct Case {
    const char* name;
    bool auto_expand;
    bool on_label;
    bool expanded;
  };
  const std::vector<Case> cases = {
      {"label, auto expand on", true, true, true},
      {"right blank, auto expand on", true, false, false},
      {"label, auto expand off", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DragTree t;
    EventLog log(t.view);
    t.view.setOLEDragAutoExpand(c.auto_expand);
    const QPoint p = c.on_label ? t.label_centre(t.a) : t.right_blank(t.a);
    t.drag_over(p);
    t.clock = 1000;
    t.drag_over(p);
    EXPECT_FALSE(t.view.NodeExpanded(t.a));  // not more than a second yet
    t.clock = 1001;
    t.drag_over(p);
    EXPECT_EQ(t.view.NodeExpanded(t.a), c.expanded);
    t.clock = 5000;
    t.drag_over(p);
    const auto expansions = std::count(log.events.begin(), log.events.end(), "AfterExpand(1)once");
    EXPECT_EQ(expansions, c.expanded ? 1 : 0);
  }
}

TEST(TreeViewDrop, DropModeNoneAndRefusedEffects) {
  DragTree t;
  EventLog log(t.view);
  t.view.setOLEDropMode(VBTreeView::drpNone);
  EXPECT_FALSE(t.drag_over(t.label_centre(t.b)));
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(t.drop_info().first, 0);

  t.view.setOLEDropMode(VBTreeView::drpManual);
  log.on_drag_over = [](int* effect) { *effect = 0; };
  EXPECT_FALSE(t.drag_over(t.label_centre(t.b)));
  EXPECT_EQ(t.drop_info().first, 0);  // the mark went at once

  log.on_drag_over = nullptr;
  EXPECT_TRUE(t.drag_over(t.label_centre(t.b)));
  EXPECT_EQ(t.drop_info().first, t.b);
  int node_in_handler = -1;
  QObject::connect(
      &t.view, &VBTreeView::OLEDragDrop, &t.view,
      [&](const QMimeData*, int*, int, int, float, float) {
        node_in_handler = t.drop_info().first;
      },
      Qt::DirectConnection);
  t.drop(t.label_centre(t.b));
  EXPECT_EQ(node_in_handler, t.b);
  EXPECT_EQ(t.drop_info().first, 0);
  EXPECT_EQ(log.events.back(), "OLEDragDrop");
}

TEST(TreeViewDrag, StartsOnlyInAutomaticModeAndCarriesTheRecord) {
  DragTree t;
  EventLog log(t.view);
  int runs = 0;
  QString dragged_text;
  bool mine = false;
  quintptr tree = 0, item = 0;
  t.view.setDragRunner([&](QMimeData* d, int allowed) {
    ++runs;
    dragged_text = d->text();
    mine = t.view.OLEIsMyFormat(d);
    EXPECT_TRUE(t.view.OLEGetDragInfo(d, tree, item));
    return allowed & Qt::CopyAction;
  });
  auto drag_from = [&](int node) {
    const QPoint p = t.label_centre(node);
    QTest::mousePress(t.viewport(), Qt::LeftButton, {}, p);
    t.move_to(p + QPoint(30, 0), Qt::LeftButton);
    QTest::mouseRelease(t.viewport(), Qt::LeftButton, {}, p + QPoint(30, 0));
  };
  drag_from(t.b);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "OLEStartDrag(7)"), 0);

  t.view.setOLEDragMode(VBTreeView::drgAutomatic);
  log.clear();
  drag_from(t.c);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(t.view.SelectedNode(), t.c);
  EXPECT_EQ(dragged_text, "Gamma");
  EXPECT_TRUE(mine);
  EXPECT_EQ(tree, t.view.hWnd());
  EXPECT_EQ(t.view.NodeOfItemId(item), t.c);
  EXPECT_EQ(log.events.back(), "OLECompleteDrag(1)");

  log.on_start_drag = [](QMimeData*, int* allowed) { *allowed = 0; };
  drag_from(t.b);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "OLECompleteDrag(1)"), 1);

  QMimeData plain;
  plain.setText("from elsewhere");
  quintptr a = 0, b = 0;
  EXPECT_FALSE(t.view.OLEIsMyFormat(&plain));
  EXPECT_FALSE(t.view.OLEGetDragInfo(&plain, a, b));
}

}  // namespace
}  // namespace qel

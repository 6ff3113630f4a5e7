// The order of the tree view's events for mouse, keyboard, selection and editing, as
// hosts rely on it.
#include "tree_view_test_support.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace qel {
namespace {

using testing::EventLog;
using testing::ShownTree;
using Events = std::vector<std::string>;

struct SequenceCase {
  const char* name;
  std::function<void(ShownTree&)> setup;
  std::function<void(ShownTree&)> act;
  Events expected;
  int selected_after;  // -1: not checked
};

void click(ShownTree& t, Qt::MouseButton b, QPoint p) {
  QTest::mouseClick(t.viewport(), b, Qt::NoModifier, p);
}

TEST(TreeViewEvents, SequencesComeInTheControlsOrder) {
  const std::vector<SequenceCase> cases = {
      {"label click on an unselected node",
       [](ShownTree&) {},
       [](ShownTree& t) { click(t, Qt::LeftButton, t.label_centre(t.b)); },
       {"MouseDown(1)", "NodeClick(4)", "MouseUp(1)", "Click", "SelectionChanged"},
       4},
      {"label click on the selected node",
       [](ShownTree& t) { t.view.setSelectedNode(t.b); },
       [](ShownTree& t) { click(t, Qt::LeftButton, t.label_centre(t.b)); },
       {"MouseDown(1)", "NodeClick(4)", "MouseUp(1)", "Click"},
       4},
      {"then an arrow key raises the selection change alone",
       [](ShownTree& t) {
         t.view.setSelectedNode(t.b);
         click(t, Qt::LeftButton, t.label_centre(t.b));
       },
       [](ShownTree& t) { QTest::keyClick(t.view.treeWidget(), Qt::Key_Down); },
       {"KeyDown(40)", "SelectionChanged", "KeyUp(40)"},
       5},
      {"click on the blank right of a label",
       [](ShownTree&) {},
       [](ShownTree& t) { click(t, Qt::LeftButton, t.right_blank(t.b)); },
       {"MouseDown(1)"},
       0},
      {"right click",
       [](ShownTree& t) { t.view.setSelectedNode(t.a); },
       [](ShownTree& t) { click(t, Qt::RightButton, t.label_centre(t.b)); },
       {"MouseDown(2)", "MouseUp(2)", "Click"},
       1},
      {"middle click",
       [](ShownTree& t) { t.view.setSelectedNode(t.a); },
       [](ShownTree& t) { click(t, Qt::MiddleButton, t.label_centre(t.c)); },
       {"MouseDown(4)", "MouseUp(4)", "Click"},
       1},
      {"check-box click",
       [](ShownTree& t) {
         t.view.setCheckBoxes(true);
         t.view.setSelectedNode(t.a);
       },
       [](ShownTree& t) { click(t, Qt::LeftButton, t.check_centre(t.c)); },
       {"MouseDown(1)", "NodeCheck(5)", "MouseUp(1)", "Click"},
       1},
      {"space with check boxes",
       [](ShownTree& t) {
         t.view.setCheckBoxes(true);
         t.view.setSelectedNode(t.b);
       },
       [](ShownTree& t) { QTest::keyClick(t.view.treeWidget(), Qt::Key_Space); },
       {"KeyDown(32)", "NodeCheck(4)", "KeyPress(32)", "KeyUp(32)"},
       4},
      {"space without check boxes",
       [](ShownTree& t) { t.view.setSelectedNode(t.b); },
       [](ShownTree& t) { QTest::keyClick(t.view.treeWidget(), Qt::Key_Space); },
       {"KeyDown(32)", "KeyPress(32)", "KeyUp(32)"},
       4},
      {"setting the selected node",
       [](ShownTree&) {},
       [](ShownTree& t) { t.view.setSelectedNode(t.c); },
       {"NodeClick(5)", "SelectionChanged"},
       5},
      {"double click on a check box",
       [](ShownTree& t) { t.view.setCheckBoxes(true); },
       [](ShownTree& t) {
         QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, t.check_centre(t.b));
       },
       {},
       0},
      {"double click on empty space",
       [](ShownTree&) {},
       [](ShownTree& t) { QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, QPoint(5, 380)); },
       {"NodeDblClick(0)"},
       0},
      {"double click on a label expands",
       [](ShownTree&) {},
       [](ShownTree& t) {
         QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, t.label_centre(t.a));
       },
       {"NodeDblClick(1)", "BeforeExpand(1)", "AfterExpand(1)once"},
       0},
      {"click on the button expands without selecting",
       [](ShownTree&) {},
       [](ShownTree& t) {
         const QRect r = t.view.treeWidget()->visualItemRect(t.find(t.a));
         click(t, Qt::LeftButton, QPoint(r.left() - t.view.ItemIndent() / 2, r.center().y()));
       },
       {"MouseDown(1)", "BeforeExpand(1)", "AfterExpand(1)once"},
       0},
      {"right arrow expands, left collapses",
       [](ShownTree& t) { t.view.setSelectedNode(t.a); },
       [](ShownTree& t) {
         QTest::keyClick(t.view.treeWidget(), Qt::Key_Right);
         QTest::keyClick(t.view.treeWidget(), Qt::Key_Left);
       },
       {"KeyDown(39)", "BeforeExpand(1)", "AfterExpand(1)once", "KeyUp(39)", "KeyDown(37)",
        "Collapse(1)", "KeyUp(37)"},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShownTree t;
    t.view.treeWidget()->setFocus();
    c.setup(t);
    EventLog log(t.view);
    c.act(t);
    EXPECT_EQ(log.events, c.expected);
    if (c.selected_after >= 0) {
      EXPECT_EQ(t.view.SelectedNode(), c.selected_after);
    }
  }
}

TEST(TreeViewEvents, CheckBoxIsToggledBeforeTheHandlerRuns) {
  ShownTree t;
  t.view.setCheckBoxes(true);
  EventLog log(t.view);
  std::vector<bool> seen;
  log.on_node_check = [&](int i) { seen.push_back(t.view.NodeChecked(i)); };
  click(t, Qt::LeftButton, t.check_centre(t.b));
  click(t, Qt::LeftButton, t.check_centre(t.b));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  QTest::keyClick(t.view.treeWidget(), Qt::Key_Space);  // nothing selected: no node
  EXPECT_EQ(t.view.SelectedNode(), 0);
}

TEST(TreeViewEvents, MovesAtOnePositionRaiseOneMouseMove) {
  ShownTree t;
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(t.viewport(), &leave);  // whatever showing the window did
  EventLog log(t.view);
  t.move_to(QPoint(10, 10));
  t.move_to(QPoint(10, 10));
  t.move_to(QPoint(10, 11));
  t.move_to(QPoint(11, 11));
  QApplication::sendEvent(t.viewport(), &leave);
  t.move_to(QPoint(11, 11));
  EXPECT_EQ(log.events, (Events{"MouseEnter", "MouseMove(0)", "MouseMove(0)", "MouseMove(0)",
                                "MouseLeave", "MouseEnter", "MouseMove(0)"}));
}

TEST(TreeViewEvents, LabelEditingWithCancelAndEmptyText) {
  ShownTree t;
  VBTreeView& v = t.view;
  EventLog log(v);
  int before_cancel = 1;
  log.on_before_label_edit = [&](int* cancel) { *cancel = before_cancel; };
  EXPECT_FALSE(v.StartLabelEdit(t.b));
  EXPECT_FALSE(v.treeWidget()->editing());

  before_cancel = 0;
  int after_cancel = 1;
  log.on_after_label_edit = [&](int* cancel, const QString&) { *cancel = after_cancel; };
  ASSERT_TRUE(v.StartLabelEdit(t.b));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("Renamed");
  v.EndLabelEdit(false);
  EXPECT_EQ(v.NodeText(t.b), "Beta");  // the handler cancelled

  after_cancel = 0;
  QApplication::processEvents();  // the closed editor goes
  ASSERT_TRUE(v.StartLabelEdit(t.b));
  editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("Renamed");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor commits from the event loop
  EXPECT_EQ(v.NodeText(t.b), "Renamed");

  QApplication::processEvents();  // the closed editor goes
  ASSERT_TRUE(v.StartLabelEdit(t.b));
  editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->clear();
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor commits from the event loop
  EXPECT_EQ(v.NodeText(t.b), "");

  QApplication::processEvents();  // the closed editor goes
  ASSERT_TRUE(v.StartLabelEdit(t.b));
  editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("dropped");
  QTest::keyClick(editor, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(v.NodeText(t.b), "");

  EXPECT_EQ(log.events,
            (Events{"BeforeLabelEdit(4)", "BeforeLabelEdit(4)", "AfterLabelEdit(4):Renamed",
                    "BeforeLabelEdit(4)", "AfterLabelEdit(4):Renamed", "BeforeLabelEdit(4)",
                    "AfterLabelEdit(4):", "BeforeLabelEdit(4)", "AfterLabelEdit(4):"}));
}

TEST(TreeViewEvents, DeletingTheSelectedNodeLeavesNoDanglingState) {
  ShownTree t;
  VBTreeView& v = t.view;
  v.setSelectedNode(t.b);
  click(t, Qt::LeftButton, t.label_centre(t.c));
  ASSERT_TRUE(v.DeleteNode(t.c));
  click(t, Qt::LeftButton, t.label_centre(t.a));
  EXPECT_EQ(v.SelectedNode(), t.a);
}

}  // namespace
}  // namespace qel

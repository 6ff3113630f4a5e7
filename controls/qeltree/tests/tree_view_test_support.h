// A tree view on the offscreen platform with every event recorded as text.
#pragma once

#include "support/application_environment.h"
#include "qeltree/vb_tree_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <string>
#include <vector>

namespace qel::testing {

// One application object for the length of a test.
struct App {
  int argc = 1;
  char name[8] = "qeltree";
  char* argv[2] = {name, nullptr};
  kestrine::testing::TestApplication<QApplication> app{argc, argv};
};

// Records each event as "Name(args)"; the handler hooks run inside the event.
struct EventLog {
  std::vector<std::string> events;
  std::function<void(int)> on_node_check;
  std::function<void(int*)> on_before_label_edit;
  std::function<void(int*, const QString&)> on_after_label_edit;
  std::function<void(int*)> on_drag_over;
  std::function<void(QMimeData*, int*)> on_start_drag;

  void add(const std::string& s) { events.push_back(s); }
  void clear() { events.clear(); }

  explicit EventLog(VBTreeView& v) {
    auto n = [](const char* name, int a) {
      return std::string(name) + "(" + std::to_string(a) + ")";
    };
    QObject::connect(&v, &VBTreeView::Click, [this] { add("Click"); });
    QObject::connect(&v, &VBTreeView::NodeClick, [=, this](int i) { add(n("NodeClick", i)); });
    QObject::connect(&v, &VBTreeView::NodeCheck, [=, this](int i) {
      add(n("NodeCheck", i));
      if (on_node_check) on_node_check(i);
    });
    QObject::connect(&v, &VBTreeView::NodeDblClick,
                     [=, this](int i) { add(n("NodeDblClick", i)); });
    QObject::connect(&v, &VBTreeView::SelectionChanged, [this] { add("SelectionChanged"); });
    QObject::connect(&v, &VBTreeView::BeforeExpand, [=, this](int i, bool once) {
      add(n("BeforeExpand", i) + (once ? "once" : ""));
    });
    QObject::connect(&v, &VBTreeView::AfterExpand, [=, this](int i, bool once) {
      add(n("AfterExpand", i) + (once ? "once" : ""));
    });
    QObject::connect(&v, &VBTreeView::Collapsed, [=, this](int i) { add(n("Collapse", i)); });
    QObject::connect(
        &v, &VBTreeView::BeforeLabelEdit, &v,
        [=, this](int i, int* cancel) {
          add(n("BeforeLabelEdit", i));
          if (on_before_label_edit) on_before_label_edit(cancel);
        },
        Qt::DirectConnection);
    QObject::connect(
        &v, &VBTreeView::AfterLabelEdit, &v,
        [=, this](int i, int* cancel, const QString& s) {
          add(n("AfterLabelEdit", i) + ":" + s.toStdString());
          if (on_after_label_edit) on_after_label_edit(cancel, s);
        },
        Qt::DirectConnection);
    QObject::connect(&v, &VBTreeView::KeyDown, [=, this](int k, int) { add(n("KeyDown", k)); });
    QObject::connect(&v, &VBTreeView::KeyPress, [=, this](int k) { add(n("KeyPress", k)); });
    QObject::connect(&v, &VBTreeView::KeyUp, [=, this](int k, int) { add(n("KeyUp", k)); });
    QObject::connect(&v, &VBTreeView::MouseDown,
                     [=, this](int b, int, int, int) { add(n("MouseDown", b)); });
    QObject::connect(&v, &VBTreeView::MouseMove,
                     [=, this](int b, int, int, int) { add(n("MouseMove", b)); });
    QObject::connect(&v, &VBTreeView::MouseUp,
                     [=, this](int b, int, int, int) { add(n("MouseUp", b)); });
    QObject::connect(&v, &VBTreeView::MouseEnter, [this] { add("MouseEnter"); });
    QObject::connect(&v, &VBTreeView::MouseLeave, [this] { add("MouseLeave"); });
    QObject::connect(
        &v, &VBTreeView::OLEStartDrag, &v,
        [=, this](QMimeData* d, int* allowed) {
          add(n("OLEStartDrag", *allowed));
          if (on_start_drag) on_start_drag(d, allowed);
        },
        Qt::DirectConnection);
    QObject::connect(
        &v, &VBTreeView::OLEDragOver, &v,
        [=, this](const QMimeData*, int* effect, int, int, float, float, int) {
          add("OLEDragOver");
          if (on_drag_over) on_drag_over(effect);
        },
        Qt::DirectConnection);
    QObject::connect(
        &v, &VBTreeView::OLEDragDrop, &v,
        [this](const QMimeData*, int*, int, int, float, float) { add("OLEDragDrop"); },
        Qt::DirectConnection);
    QObject::connect(&v, &VBTreeView::OLECompleteDrag,
                     [=, this](int e) { add(n("OLECompleteDrag", e)); });
  }
};

// A shown view with three top-level nodes A, B, C and two children of A (A1, A2).
struct ShownTree {
  App app;
  VBTreeView view;
  int a = 0, a1 = 0, a2 = 0, b = 0, c = 0;
  ShownTree() {
    view.resize(300, 400);
    a = view.AddNode(0, VBTreeView::rLast, "a", "Alpha");
    a1 = view.AddNode(a, VBTreeView::rLast, "a1", "Alpha one");
    a2 = view.AddNode(a, VBTreeView::rLast, "a2", "Alpha two");
    b = view.AddNode(0, VBTreeView::rLast, "b", "Beta");
    c = view.AddNode(0, VBTreeView::rLast, "c", "Gamma");
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
  }
  QWidget* viewport() { return view.treeWidget()->viewport(); }
  QTreeWidgetItem* find(int i) {
    QTreeWidgetItemIterator it(view.treeWidget());
    for (; *it; ++it)
      if (TreeNodeTable::index_of(*it) == i) return *it;
    return nullptr;
  }
  QPoint label_centre(int i) { return view.treeWidget()->label_rect(find(i)).center(); }
  QPoint check_centre(int i) { return view.treeWidget()->check_box_rect(find(i)).center(); }
  QPoint right_blank(int i) {
    const QRect r = view.treeWidget()->visualItemRect(find(i));
    return QPoint(viewport()->width() - 3, r.center().y());
  }
  void move_to(QPoint p, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent e(QEvent::MouseMove, p, viewport()->mapToGlobal(p), Qt::NoButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(viewport(), &e);
  }
};

}  // namespace qel::testing

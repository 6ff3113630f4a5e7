// Drag and drop of the tree view: the drag data of a node, the drop feedback (scroll
// at the edges, insertion mark or drop highlight, expansion after a hover) and the
// information methods hosts read the record and the drop position with.
#include "qeltree/vb_tree_view.h"

#include "qeltree/drag_record.h"
#include "qeltree/input_codes.h"
#include "qeltree/ole_colour.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

namespace qel {

namespace {
quintptr item_id(const QTreeWidgetItem* it) {
  return it ? it->data(0, ItemIdRole).value<quintptr>() : 0;
}

Qt::DropAction action_of(int effect) {
  if (effect & Qt::MoveAction) return Qt::MoveAction;
  if (effect & Qt::CopyAction) return Qt::CopyAction;
  if (effect & Qt::LinkAction) return Qt::LinkAction;
  return Qt::IgnoreAction;
}
}  // namespace

QMimeData* VBTreeView::makeDragData(int iNode) const {
  auto* mime = new QMimeData;
  if (QTreeWidgetItem* it = item(iNode)) {
    mime->setText(it->text(0));
    mime->setData(QString::fromLatin1(kDragFormat), drag_record_bytes(tree_id_, item_id(it)));
  }
  return mime;
}

bool VBTreeView::OLEIsMyFormat(const QMimeData* Data) const {
  return Data && Data->hasFormat(QString::fromLatin1(kDragFormat));
}

bool VBTreeView::OLEGetDragInfo(const QMimeData* Data, quintptr& hWndTreeView,
                                quintptr& hNodeDrag) const {
  const QByteArray bytes = Data ? Data->data(QString::fromLatin1(kDragFormat)) : QByteArray();
  return parse_drag_record(bytes, hWndTreeView, hNodeDrag);
}

void VBTreeView::OLEGetDropInfo(quintptr& hNodeDrop, bool& InsertAfter) const {
  hNodeDrop = item_id(drop_item_);
  InsertAfter = insert_style_ == disInsertMark ? insert_after_ : true;
}

void VBTreeView::start_drag(QTreeWidgetItem* it) {
  drag_item_ = it;
  drop_item_ = nullptr;
  tree_->setCurrentItem(it);
  if (!drag_item_) return;  // a selection handler removed the node
  QMimeData* mime = makeDragData(index(drag_item_));
  int allowed = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  emit OLEStartDrag(mime, &allowed);
  if (allowed == 0) {
    delete mime;
    drag_item_ = nullptr;
    return;
  }
  int effect = 0;
  if (drag_runner_) {
    effect = drag_runner_(mime, allowed);
    delete mime;
  } else {
    auto* drag = new QDrag(tree_);
    drag->setMimeData(mime);
    connect(drag, &QDrag::actionChanged, this, [this](Qt::DropAction a) {
      int e = static_cast<int>(a);
      bool default_cursors = true;
      emit OLEGiveFeedback(&e, &default_cursors);
    });
    effect = static_cast<int>(drag->exec(static_cast<Qt::DropActions>(allowed)));
  }
  hide_drop_target();
  emit OLECompleteDrag(effect);
}

void VBTreeView::show_drop_target(QTreeWidgetItem* it) {
  if (insert_style_ == disInsertMark) {
    insert_mark_item_ = it;
    insert_mark_after_ = insert_after_;
    tree_->viewport()->update();
  } else if (insert_style_ == disDropHilite) {
    set_drop_hilite(it);
  }
}

void VBTreeView::hide_drop_target() {
  if (insert_style_ == disInsertMark) {
    insert_mark_item_ = nullptr;
    tree_->viewport()->update();
  } else if (insert_style_ == disDropHilite) {
    set_drop_hilite(nullptr);
  }
}

void VBTreeView::tree_drag_enter(QDragEnterEvent* e) {
  if (drop_mode_ == drpNone) {
    e->ignore();
    return;
  }
  // Entering counts as the first move, so the host sees the data at once.
  e->acceptProposedAction();
  tree_drag_move(e);
}

void VBTreeView::tree_drag_move(QDragMoveEvent* e) {
  if (drop_mode_ == drpNone) {
    e->ignore();
    return;
  }
  const QPoint p = e->position().toPoint();
  const int h = ItemHeight();
  const int client_height = tree_->viewport()->height();
  if (p.y() < h) {
    tree_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  } else if (p.y() > client_height - h && p.y() < client_height) {
    const TreeHit under = tree_->hit(p);
    if (under.item && NodeVisible(index(under.item), false))
      tree_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  }

  const TreeHit hit = tree_->hit(p);
  if (hit.item) {
    if (insert_style_ == disInsertMark) {
      const QRect row = tree_->visualItemRect(hit.item);
      insert_after_ = p.y() > row.top() + row.height() / 2;
      if (insert_after_ != last_insert_after_) {
        last_insert_after_ = insert_after_;
        show_drop_target(hit.item);
      }
    }
    if (hit.item != drop_item_) {
      drop_item_ = hit.item;
      show_drop_target(hit.item);
      hover_start_ = now();
    } else if (!(hit.flags & (HitIcon | HitLabel))) {
      hover_start_ = now();
    } else if (drag_auto_expand_ && hit.item->childCount() > 0 && !hit.item->isExpanded() &&
               now() - hover_start_ > kHoverExpandMs) {
      hide_drop_target();
      expand_item(hit.item);
      show_drop_target(hit.item);
    }
  } else {
    drop_item_ = nullptr;
    hide_drop_target();
  }
  if (drop_item_) tree_->scrollToItem(drop_item_);

  int effect = static_cast<int>(e->possibleActions());
  const int state = e->type() == QEvent::DragEnter ? 0 : 2;
  emit OLEDragOver(e->mimeData(), &effect, held_button(e->buttons()), shift_state(e->modifiers()),
                   float(p.x()), float(p.y()), state);
  if (effect == 0) {
    drop_item_ = nullptr;
    hide_drop_target();
    e->ignore();
  } else {
    e->setDropAction(action_of(effect));
    e->accept();
  }
}

void VBTreeView::tree_drag_leave(QDragLeaveEvent* e) {
  hide_drop_target();
  drop_item_ = nullptr;
  e->accept();
}

void VBTreeView::tree_drop(QDropEvent* e) {
  hide_drop_target();
  const QPoint p = e->position().toPoint();
  int effect = static_cast<int>(e->dropAction());
  emit OLEDragDrop(e->mimeData(), &effect, held_button(e->buttons()), shift_state(e->modifiers()),
                   float(p.x()), float(p.y()));
  drop_item_ = nullptr;
  if (effect == 0) {
    e->ignore();
  } else {
    e->setDropAction(action_of(effect));
    e->accept();
  }
}

void VBTreeView::tree_paint_overlay(QPainter& p) {
  if (!insert_mark_item_) return;
  const QRect row = tree_->visualItemRect(insert_mark_item_);
  if (row.isEmpty()) return;
  const int y = insert_mark_after_ ? row.bottom() : row.top();
  p.setPen(QPen(colour_from_ole(insert_mark_colour_, tree_->palette()), 2));
  p.drawLine(row.left(), y, tree_->viewport()->width() - 1, y);
}

}  // namespace qel

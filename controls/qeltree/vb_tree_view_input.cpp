// Mouse and keyboard input of the tree view, raised as events in the control's order:
// the tree selects a node only after its click was reported, a check box toggles on
// the press without selecting, and right or middle presses never move the selection.
#include "qeltree/vb_tree_view.h"

#include "qeltree/input_codes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace qel {

void VBTreeView::on_current_changed(QTreeWidgetItem* current) {
  if (!click_raised_) emit NodeClick(index(current));
  click_raised_ = false;
  emit SelectionChanged();
}

bool VBTreeView::tree_mouse_press(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  emit MouseDown(button_code(e->button()), shift_state(e->modifiers()), p.x(), p.y());
  tree_press_ = false;
  press_item_ = nullptr;
  release_taken_ = false;
  if (e->button() != Qt::LeftButton)
    return true;  // the tree never sees other buttons, so the selection stays
  const TreeHit h = tree_->hit(p);
  if (h.item && (h.flags & HitStateIcon)) {
    toggle_check(h.item);
    emit NodeCheck(index(h.item));
    return true;
  }
  if (h.item && (h.flags & HitButton)) {
    if (h.item->isExpanded())
      collapse_item(h.item);
    else
      expand_item(h.item);
  }
  tree_->setFocus(Qt::MouseFocusReason);
  tree_press_ = true;
  press_pos_ = p;
  press_item_ = h.item;
  return true;
}

bool VBTreeView::tree_mouse_move(QMouseEvent* e) {
  if (!mouse_inside_) {
    mouse_inside_ = true;
    emit MouseEnter();
  }
  const QPoint p = e->position().toPoint();
  if (tree_press_ && press_item_ && (e->buttons() & Qt::LeftButton) &&
      (p - press_pos_).manhattanLength() >= QApplication::startDragDistance()) {
    QTreeWidgetItem* it = press_item_;
    tree_press_ = false;
    press_item_ = nullptr;
    if (drag_mode_ == drgAutomatic) {
      release_taken_ = true;
      start_drag(it);
      return true;
    }
  }
  if (p == last_move_) return true;
  last_move_ = p;
  emit MouseMove(held_button(e->buttons()), shift_state(e->modifiers()), p.x(), p.y());
  return true;
}

bool VBTreeView::tree_mouse_release(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const int shift = shift_state(e->modifiers());
  if (e->button() == Qt::LeftButton && release_taken_) {
    release_taken_ = false;
    return true;
  }
  if (e->button() == Qt::LeftButton && tree_press_) {
    // The tree took the press: its click notice reports the release.
    tree_press_ = false;
    press_item_ = nullptr;
    const TreeHit h = tree_->hit(p);
    if (h.item && (full_row_select_ || (h.flags & (HitIcon | HitLabel)))) {
      const bool was_current = tree_->currentItem() == h.item;
      emit NodeClick(index(h.item));
      click_raised_ = true;
      emit MouseUp(1, shift, p.x(), p.y());
      emit Click();
      tree_->setCurrentItem(h.item);
      if (was_current && label_edit_ && (h.flags & HitLabel)) StartLabelEdit(index(h.item));
    }
    return true;
  }
  emit MouseUp(button_code(e->button()), shift, p.x(), p.y());
  emit Click();
  return true;
}

bool VBTreeView::tree_mouse_double_click(QMouseEvent* e) {
  tree_press_ = false;
  press_item_ = nullptr;
  if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return true;
  const TreeHit h = tree_->hit(e->position().toPoint());
  if (h.item && (h.flags & HitStateIcon)) return true;  // a double click on a box does nothing more
  emit NodeDblClick(index(h.item));
  if (e->button() == Qt::LeftButton && h.item && (h.flags & (HitIcon | HitLabel | HitRight))) {
    if (h.item->isExpanded())
      collapse_item(h.item);
    else
      expand_item(h.item);
  }
  return true;
}

bool VBTreeView::tree_key_press(QKeyEvent* e) {
  if (tree_->editing()) return false;  // keys the label editor passed on are not the tree's
  const int shift = shift_state(e->modifiers());
  emit KeyDown(virtual_key_code(*e), shift);
  QTreeWidgetItem* current = tree_->currentItem();
  bool handled = false;
  switch (e->key()) {
    case Qt::Key_Space:
      if (check_boxes_ && current) toggle_check(current);
      handled = true;
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (e->modifiers() & Qt::ControlModifier) {
        // Ctrl+Tab belongs to the host's focus chain.
        tree_->focus_next(!(e->modifiers() & Qt::ShiftModifier) && e->key() == Qt::Key_Tab);
        return true;
      }
      break;
    case Qt::Key_Right:
      if (current && current->childCount() > 0 && current->isExpanded()) {
        tree_->setCurrentItem(current->child(0));
        handled = true;
      } else if (current) {
        expand_item(current);
        handled = true;
      }
      break;
    case Qt::Key_Left:
      if (current && current->isExpanded())
        collapse_item(current);
      else if (current && current->parent())
        tree_->setCurrentItem(current->parent());
      handled = current != nullptr;
      break;
    case Qt::Key_Plus:
      if (current) expand_item(current);
      handled = true;
      break;
    case Qt::Key_Minus:
      if (current) collapse_item(current);
      handled = true;
      break;
    case Qt::Key_Asterisk:
      if (current) Expand(index(current), true);
      handled = true;
      break;
    default:
      break;
  }
  if (const int ascii = key_ascii(*e); ascii != 0) {
    if (ascii == 32 && check_boxes_) emit NodeCheck(SelectedNode());
    emit KeyPress(ascii);
  }
  return handled;
}

void VBTreeView::tree_key_release(QKeyEvent* e) {
  if (tree_->editing()) return;
  emit KeyUp(virtual_key_code(*e), shift_state(e->modifiers()));
}

void VBTreeView::tree_enter() {
  if (!mouse_inside_) {
    mouse_inside_ = true;
    emit MouseEnter();
  }
}

void VBTreeView::tree_leave() {
  if (!mouse_inside_) return;
  mouse_inside_ = false;
  last_move_ = QPoint(-1, -1);
  emit MouseLeave();
}

}  // namespace qel

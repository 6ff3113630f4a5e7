#include "qeltree/tree_widget.h"

#include "qeltree/tree_node_table.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace qel {

TreeItemDelegate::TreeItemDelegate(const QList<QIcon>* images, QObject* parent)
    : QStyledItemDelegate(parent), images_(images) {}

QSize TreeItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  s.setHeight(row_height_);
  return s;
}

void TreeItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const bool selected = option->state & QStyle::State_Selected;
  const int stored = index.data(selected ? SelectedImageRole : ImageRole).toInt();
  const int count = static_cast<int>(images_->size());
  const int shown = reported_image_index(stored, count);
  if (shown >= 0) {
    option->icon = images_->at(shown);
    option->features |= QStyleOptionViewItem::HasDecoration;
  } else {
    option->icon = QIcon();
    option->features &= ~QStyleOptionViewItem::HasDecoration;
  }
  option->decorationSize = icon_size_;
  if (index.data(HilitedRole).toBool()) option->state |= QStyle::State_Selected;
  if (index.data(GhostedRole).toBool()) {
    option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Mid));
    option->palette.setColor(QPalette::HighlightedText, option->palette.color(QPalette::Mid));
  }
}

QWidget* TreeItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
  editor_ = w;
  return w;
}

TreeWidget::TreeWidget(TreeInputSink* sink, TreeItemDelegate* delegate, QWidget* parent)
    : QTreeWidget(parent), sink_(sink), delegate_(delegate) {
  setColumnCount(1);
  header()->hide();
  setItemDelegate(delegate);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setExpandsOnDoubleClick(false);
  setAnimated(false);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
}

QTreeWidgetItem* TreeWidget::row_at(int y) const {
  return itemAt(QPoint(std::max(0, viewport()->width() - 1), y));
}

QStyleOptionViewItem TreeWidget::row_option(QTreeWidgetItem* item) const {
  QStyleOptionViewItem opt;
  initViewItemOption(&opt);
  const QModelIndex index = indexFromItem(item);
  opt.rect = visualRect(index);
  delegate_->option_for(&opt, index);
  return opt;
}

QRect TreeWidget::check_box_rect(QTreeWidgetItem* item) const {
  if (!item || visualItemRect(item).isEmpty()) return {};
  QStyleOptionViewItem opt = row_option(item);
  if (!(opt.features & QStyleOptionViewItem::HasCheckIndicator)) return {};
  return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
}

QRect TreeWidget::label_rect(QTreeWidgetItem* item) const {
  if (!item || visualItemRect(item).isEmpty()) return {};
  QStyleOptionViewItem opt = row_option(item);
  QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, this);
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, this) + 1;
  const int width = opt.fontMetrics.horizontalAdvance(opt.text) + 2 * margin;
  text.setWidth(std::min(text.width(), width));
  return text;
}

TreeHit TreeWidget::hit(QPoint p) const {
  TreeHit h;
  h.item = row_at(p.y());
  if (!h.item) return h;
  const QRect row = visualItemRect(h.item);
  if (p.x() < row.left()) {
    const bool has_button = h.item->childCount() > 0 ||
                            h.item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
    const bool on_button =
        p.x() >= row.left() - indentation() && (h.item->parent() || rootIsDecorated());
    h.flags = (has_button && on_button && buttons_shown_) ? HitButton : HitIndent;
    return h;
  }
  QStyleOptionViewItem opt = row_option(h.item);
  if ((opt.features & QStyleOptionViewItem::HasCheckIndicator) &&
      check_box_rect(h.item).contains(p)) {
    h.flags = HitStateIcon;
  } else if ((opt.features & QStyleOptionViewItem::HasDecoration) &&
             style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, this).contains(p)) {
    h.flags = HitIcon;
  } else if (label_rect(h.item).contains(p)) {
    h.flags = HitLabel;
  } else {
    h.flags = HitRight;
  }
  return h;
}

void TreeWidget::mousePressEvent(QMouseEvent* e) {
  if (!sink_->tree_mouse_press(e)) QTreeWidget::mousePressEvent(e);
}
void TreeWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!sink_->tree_mouse_move(e)) QTreeWidget::mouseMoveEvent(e);
}
void TreeWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (!sink_->tree_mouse_release(e)) QTreeWidget::mouseReleaseEvent(e);
}
void TreeWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!sink_->tree_mouse_double_click(e)) QTreeWidget::mouseDoubleClickEvent(e);
}
void TreeWidget::keyPressEvent(QKeyEvent* e) {
  if (!sink_->tree_key_press(e)) QTreeWidget::keyPressEvent(e);
}
void TreeWidget::keyReleaseEvent(QKeyEvent* e) {
  sink_->tree_key_release(e);
  QTreeWidget::keyReleaseEvent(e);
}

bool TreeWidget::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Enter)
    sink_->tree_enter();
  else if (e->type() == QEvent::Leave)
    sink_->tree_leave();
  return QTreeWidget::viewportEvent(e);
}

void TreeWidget::focusInEvent(QFocusEvent* e) {
  // The item view would make the first row current on focus, which hosts would see as
  // a click on it; the tree leaves the selection as it is.
  QAbstractScrollArea::focusInEvent(e);
  viewport()->update();
}

void TreeWidget::dragEnterEvent(QDragEnterEvent* e) { sink_->tree_drag_enter(e); }
void TreeWidget::dragMoveEvent(QDragMoveEvent* e) { sink_->tree_drag_move(e); }
void TreeWidget::dragLeaveEvent(QDragLeaveEvent* e) { sink_->tree_drag_leave(e); }
void TreeWidget::dropEvent(QDropEvent* e) { sink_->tree_drop(e); }

void TreeWidget::paintEvent(QPaintEvent* e) {
  QTreeWidget::paintEvent(e);
  QPainter p(viewport());
  sink_->tree_paint_overlay(p);
}

void TreeWidget::drawBranches(QPainter* painter, const QRect& rect,
                              const QModelIndex& index) const {
  if (buttons_shown_) QTreeWidget::drawBranches(painter, rect, index);
}

void TreeWidget::start_edit(QTreeWidgetItem* item) {
  editing_ = item;
  committed_ = false;
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  editItem(item, 0);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

bool TreeWidget::editing() const { return editing_ && delegate_->editor(); }

void TreeWidget::end_edit(bool cancel) {
  QWidget* ed = delegate_->editor();
  if (!editing_ || !ed) return;
  if (!cancel) commitData(ed);
  closeEditor(ed, cancel ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::NoHint);
}

void TreeWidget::commitData(QWidget* editor) {
  // The view decides whether the edited text is kept, so it is not written here.
  if (!editing_ || committed_) return;
  committed_ = true;
  const auto* line = qobject_cast<QLineEdit*>(editor);
  sink_->tree_commit_edit(editing_, line ? line->text() : QString());
}

void TreeWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTreeWidgetItem* item = editing_;
  const bool committed = committed_;
  editing_ = nullptr;
  committed_ = false;
  // No hint is passed on: moving the edit to the next row is not a tree's behaviour.
  (void)hint;
  QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
  if (item) sink_->tree_edit_closed(item, committed);
}

}  // namespace qel

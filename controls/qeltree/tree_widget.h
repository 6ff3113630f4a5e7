// The tree widget inside the tree view: it hands its input to the view, which raises
// the events in its own order, and it answers hit tests by part of the row.
#pragma once

#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <QPointer>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;

namespace qel {

// Parts of a row a point can lie on; the values are the hit flags hosts know.
enum TreeHitFlag : int {
  HitNowhere = 0x1,
  HitIcon = 0x2,
  HitLabel = 0x4,
  HitIndent = 0x8,
  HitButton = 0x10,
  HitRight = 0x20,
  HitStateIcon = 0x40,
};

struct TreeHit {
  QTreeWidgetItem* item = nullptr;
  int flags = HitNowhere;
};

// What the widget hands on; each handler says whether the widget's own handling is
// skipped.
class TreeInputSink {
 public:
  virtual bool tree_mouse_press(QMouseEvent* e) = 0;
  virtual bool tree_mouse_move(QMouseEvent* e) = 0;
  virtual bool tree_mouse_release(QMouseEvent* e) = 0;
  virtual bool tree_mouse_double_click(QMouseEvent* e) = 0;
  virtual bool tree_key_press(QKeyEvent* e) = 0;
  virtual void tree_key_release(QKeyEvent* e) = 0;
  virtual void tree_enter() = 0;
  virtual void tree_leave() = 0;
  virtual void tree_drag_enter(QDragEnterEvent* e) = 0;
  virtual void tree_drag_move(QDragMoveEvent* e) = 0;
  virtual void tree_drag_leave(QDragLeaveEvent* e) = 0;
  virtual void tree_drop(QDropEvent* e) = 0;
  virtual void tree_commit_edit(QTreeWidgetItem* item, const QString& text) = 0;
  virtual void tree_edit_closed(QTreeWidgetItem* item, bool committed) = 0;
  virtual void tree_paint_overlay(QPainter& p) = 0;

 protected:
  ~TreeInputSink() = default;
};

// Row height, the image list with its selected images, drop highlight and cut look.
class TreeItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  TreeItemDelegate(const QList<QIcon>* images, QObject* parent);
  void set_row_height(int h) { row_height_ = h; }
  int row_height() const { return row_height_; }
  void set_icon_size(QSize s) { icon_size_ = s; }
  QSize icon_size() const { return icon_size_; }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void option_for(QStyleOptionViewItem* option, const QModelIndex& index) const {
    initStyleOption(option, index);
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  QWidget* editor() const { return editor_; }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  const QList<QIcon>* images_;
  int row_height_ = 18;
  QSize icon_size_{16, 16};
  mutable QPointer<QWidget> editor_;
};

class TreeWidget : public QTreeWidget {
  Q_OBJECT
 public:
  TreeWidget(TreeInputSink* sink, TreeItemDelegate* delegate, QWidget* parent);

  TreeHit hit(QPoint viewport_pos) const;
  // Rectangles of one row's parts in viewport coordinates (empty when absent).
  QRect check_box_rect(QTreeWidgetItem* item) const;
  QRect label_rect(QTreeWidgetItem* item) const;
  // The row of the item under a viewport y, whatever x says.
  QTreeWidgetItem* row_at(int y) const;
  void set_buttons_shown(bool on) {
    buttons_shown_ = on;
    viewport()->update();
  }
  void end_edit(bool cancel);
  bool editing() const;
  QTreeWidgetItem* editing_item() const { return editing_; }
  void start_edit(QTreeWidgetItem* item);
  // Moves the focus along the host's focus chain.
  void focus_next(bool forward) { QWidget::focusNextPrevChild(forward); }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  QStyleOptionViewItem row_option(QTreeWidgetItem* item) const;
  TreeInputSink* sink_;
  TreeItemDelegate* delegate_;
  bool buttons_shown_ = true;
  QTreeWidgetItem* editing_ = nullptr;
  bool committed_ = false;
};

}  // namespace qel

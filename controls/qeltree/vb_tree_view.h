// The tree view control: nodes named by index and by key over a Qt tree widget, with
// check boxes, images, label editing, drop feedback and events in a fixed order.
#pragma once

#include "qeltree/tree_node_table.h"
#include "qeltree/tree_widget.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <functional>

#include <QMimeData>

namespace qel {

class VBTreeView : public QWidget, private TreeInputSink {
  Q_OBJECT
  Q_PROPERTY(int SelectedNode READ SelectedNode WRITE setSelectedNode)
  Q_PROPERTY(tvBorderStyleConstants BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(quint32 LineColor READ LineColor WRITE setLineColor)
  Q_PROPERTY(quint32 InsertMarkColor READ InsertMarkColor WRITE setInsertMarkColor)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)
  Q_PROPERTY(int ItemIndent READ ItemIndent WRITE setItemIndent)
  Q_PROPERTY(bool CheckBoxes READ CheckBoxes WRITE setCheckBoxes)
  Q_PROPERTY(bool FullRowSelect READ FullRowSelect WRITE setFullRowSelect)
  Q_PROPERTY(bool HasButtons READ HasButtons WRITE setHasButtons)
  Q_PROPERTY(bool HasLines READ HasLines WRITE setHasLines)
  Q_PROPERTY(bool HasRootLines READ HasRootLines WRITE setHasRootLines)
  Q_PROPERTY(bool HideSelection READ HideSelection WRITE setHideSelection)
  Q_PROPERTY(bool LabelEdit READ LabelEdit WRITE setLabelEdit)
  Q_PROPERTY(bool SingleExpand READ SingleExpand WRITE setSingleExpand)
  Q_PROPERTY(bool TrackSelect READ TrackSelect WRITE setTrackSelect)
  Q_PROPERTY(bool OLEDragAutoExpand READ OLEDragAutoExpand WRITE setOLEDragAutoExpand)
  Q_PROPERTY(tvOLEDragInsertStyleConstants OLEDragInsertStyle READ OLEDragInsertStyle WRITE
                 setOLEDragInsertStyle)
  Q_PROPERTY(tvOLEDragConstants OLEDragMode READ OLEDragMode WRITE setOLEDragMode)
  Q_PROPERTY(tvOLEDropConstants OLEDropMode READ OLEDropMode WRITE setOLEDropMode)
  Q_PROPERTY(quintptr hWnd READ hWnd)
  Q_PROPERTY(int NodeRoot READ NodeRoot)
  Q_PROPERTY(int NodeFirstVisible READ NodeFirstVisible)
  Q_PROPERTY(int NodeLastVisible READ NodeLastVisible)
  Q_PROPERTY(int NodeCount READ NodeCount)

 public:
  enum tvBorderStyleConstants { bsNone = 0, bsFixedSingle = 1 };
  enum tvRelationConstants { rLast = 0, rfirst = 1, rSort = 2, rnext = 3, rPrevious = 4 };
  enum tvOLEDragConstants { drgNone = -1, drgManual = 0, drgAutomatic = 1 };
  enum tvOLEDropConstants { drpNone = 0, drpManual = 1 };
  enum tvOLEDragInsertStyleConstants { disInsertMark = 0, disDropHilite = 1 };
  enum tvScrollConstants {
    sHome = 0,
    sPageUp = 1,
    sUp = 2,
    sDown = 3,
    sPageDown = 4,
    sEnd = 5,
    sLeft = 6,
    sPageLeft = 7,
    sLineLeft = 8,
    sLineRight = 9,
    sPageRight = 10,
    sRight = 11
  };
  Q_ENUM(tvBorderStyleConstants)
  Q_ENUM(tvRelationConstants)
  Q_ENUM(tvOLEDragConstants)
  Q_ENUM(tvOLEDropConstants)
  Q_ENUM(tvOLEDragInsertStyleConstants)
  Q_ENUM(tvScrollConstants)

  // The private drag-data type: UTF-16LE text "H:<tree id>;N:<item id>".
  static constexpr const char* kDragFormat = "application/x-qeltree-node";
  static constexpr int kHoverExpandMs = 1000;

  explicit VBTreeView(QWidget* parent = nullptr);
  ~VBTreeView() override;

  // Methods.
  Q_INVOKABLE bool Initialize();
  Q_INVOKABLE bool InitializeImageList(int ImageWidth = 16, int ImageHeight = 16);
  // An invalid mask colour adds the bitmap unmasked.
  Q_INVOKABLE int AddBitmap(const QPixmap& bitmap, const QColor& MaskColor = QColor());
  Q_INVOKABLE int AddIcon(const QIcon& icon);
  Q_INVOKABLE void SetRedrawMode(bool Enable);
  Q_INVOKABLE int AddNode(int hRelative = 0, int Relation = rLast, const QString& Key = {},
                          const QString& Text = {}, int Image = -1, int SelectedImage = -1,
                          bool PlusButton = false, const QString& Tag = {});
  Q_INVOKABLE void Clear();
  Q_INVOKABLE void HoldDeletePostProcess(bool Hold);
  Q_INVOKABLE bool DeleteNode(int iNode);
  Q_INVOKABLE bool IsValidKey(const QString& Key) const;
  // 0 for a key no node has.
  Q_INVOKABLE int GetKeyNode(const QString& Key) const;
  Q_INVOKABLE QString GetNodeKey(int iNode) const;
  Q_INVOKABLE bool StartLabelEdit(int iNode);
  Q_INVOKABLE void EndLabelEdit(bool Cancel);
  Q_INVOKABLE void EnsureVisible(int iNode);
  Q_INVOKABLE void Expand(int iNode, bool ExpandChildren = false);
  Q_INVOKABLE void Collapse(int iNode, bool CollapseChildren = false);
  Q_INVOKABLE void SortChildren(int iNode, bool SortAllLevels = false);
  Q_INVOKABLE void CheckChildren(int iNode, bool New_NodeChecked);
  // The node under the mouse cursor; x and y are accepted and not used.
  Q_INVOKABLE int HitTest(int x, int y, bool FullRowHit = true) const;
  Q_INVOKABLE void SetInsertionMark(int iNode, bool InsertAfter = true);
  Q_INVOKABLE void SetHilitedNode(int iNode);
  Q_INVOKABLE void Scroll(int Direction);
  bool OLEIsMyFormat(const QMimeData* Data) const;
  bool OLEGetDragInfo(const QMimeData* Data, quintptr& hWndTreeView, quintptr& hNodeDrag) const;
  void OLEGetDropInfo(quintptr& hNodeDrop, bool& InsertAfter) const;

  // Node properties.
  int SelectedNode() const;
  void setSelectedNode(int iNode);
  QString NodeText(int iNode) const;
  void setNodeText(int iNode, const QString& text);
  int NodeImage(int iNode) const;
  void setNodeImage(int iNode, int image);
  int NodeSelectedImage(int iNode) const;
  void setNodeSelectedImage(int iNode, int image);
  bool NodeBold(int iNode) const;
  void setNodeBold(int iNode, bool on);
  bool NodeGhosted(int iNode) const;
  void setNodeGhosted(int iNode, bool on);
  bool NodeHilited(int iNode) const;
  void setNodeHilited(int iNode, bool on);
  bool NodePlusMinusButton(int iNode) const;
  void setNodePlusMinusButton(int iNode, bool on);
  bool NodeChecked(int iNode) const;
  void setNodeChecked(int iNode, bool on);
  QString NodeTag(int iNode) const;
  void setNodeTag(int iNode, const QString& tag);
  int NodeRoot() const;
  int NodeParent(int iNode) const;
  int NodeChild(int iNode) const;
  int NodeFirstVisible() const;
  int NodeLastVisible() const;
  int NodePrevious(int iNode) const;
  int NodeNext(int iNode) const;
  int NodeFirstSibling(int iNode) const;
  int NodeLastSibling(int iNode) const;
  int NodePreviousSibling(int iNode) const;
  int NodeNextSibling(int iNode) const;
  bool NodeVisible(int iNode, bool OnlyText = false) const;
  bool NodeExpanded(int iNode) const;
  bool NodeExpandedOnce(int iNode) const;
  int NodeCount() const;
  int NodeChildren(int iNode) const;
  // An invalid QVariant when the node does not exist.
  QVariant NodeFullPath(int iNode, const QString& PathSeparator = QStringLiteral("\\")) const;
  int NodeLevel(int iNode) const;
  // The node whose item carries an id from the drag data or the drop information.
  int NodeOfItemId(quintptr id) const;

  // Other properties.
  quintptr hWnd() const { return tree_id_; }
  tvBorderStyleConstants BorderStyle() const;
  void setBorderStyle(int style);
  quint32 BackColor() const;
  void setBackColor(quint32 colour);
  quint32 ForeColor() const;
  void setForeColor(quint32 colour);
  quint32 LineColor() const { return line_colour_; }
  void setLineColor(quint32 colour);
  quint32 InsertMarkColor() const { return insert_mark_colour_; }
  void setInsertMarkColor(quint32 colour);
  QFont Font() const;
  int ItemHeight() const;
  void setItemHeight(int h);
  int ItemIndent() const;
  void setItemIndent(int indent);
  bool CheckBoxes() const { return check_boxes_; }
  void setCheckBoxes(bool on);
  bool FullRowSelect() const { return full_row_select_; }
  void setFullRowSelect(bool on) { full_row_select_ = on; }
  bool HasButtons() const { return has_buttons_; }
  void setHasButtons(bool on);
  bool HasLines() const { return has_lines_; }
  void setHasLines(bool on);
  bool HasRootLines() const { return has_root_lines_; }
  void setHasRootLines(bool on);
  bool HideSelection() const { return hide_selection_; }
  void setHideSelection(bool on);
  bool LabelEdit() const { return label_edit_; }
  void setLabelEdit(bool on) { label_edit_ = on; }
  bool SingleExpand() const { return single_expand_; }
  void setSingleExpand(bool on) { single_expand_ = on; }
  bool TrackSelect() const { return track_select_; }
  void setTrackSelect(bool on);
  bool OLEDragAutoExpand() const { return drag_auto_expand_; }
  void setOLEDragAutoExpand(bool on) { drag_auto_expand_ = on; }
  tvOLEDragInsertStyleConstants OLEDragInsertStyle() const { return insert_style_; }
  void setOLEDragInsertStyle(int style);
  tvOLEDragConstants OLEDragMode() const { return drag_mode_; }
  void setOLEDragMode(int mode);
  tvOLEDropConstants OLEDropMode() const { return drop_mode_; }
  void setOLEDropMode(int mode);

  // The drag data of a node: its text and the private record naming tree and item.
  QMimeData* makeDragData(int iNode) const;

  // Seams for tests and embedding: the cursor position (global), the clock in ms and
  // the drag loop (returns the effect; the default runs QDrag).
  void setCursorProvider(std::function<QPoint()> f) { cursor_ = std::move(f); }
  void setClock(std::function<qint64()> f) { clock_ = std::move(f); }
  void setDragRunner(std::function<int(QMimeData*, int)> f) { drag_runner_ = std::move(f); }

  // The inner tree widget, for hosts that need its geometry and for tests.
  TreeWidget* treeWidget() const { return tree_; }
  int imageCount() const { return static_cast<int>(images_.size()); }

 signals:
  void Click();
  void NodeClick(int hNode);
  void NodeCheck(int hNode);
  void NodeDblClick(int hNode);
  void SelectionChanged();
  void BeforeExpand(int hNode, bool ExpandedOnce);
  void AfterExpand(int hNode, bool ExpandedOnce);
  // The collapse event; the method of the same name collapses.
  void Collapsed(int hNode);
  void BeforeLabelEdit(int hNode, int* Cancel);
  void AfterLabelEdit(int hNode, int* Cancel, const QString& NewString);
  void KeyDown(int KeyCode, int Shift);
  void KeyPress(int KeyAscii);
  void KeyUp(int KeyCode, int Shift);
  void MouseDown(int Button, int Shift, int x, int y);
  void MouseMove(int Button, int Shift, int x, int y);
  void MouseUp(int Button, int Shift, int x, int y);
  void MouseEnter();
  void MouseLeave();
  void Resize();
  void OLEStartDrag(QMimeData* Data, int* AllowedEffects);
  void OLEGiveFeedback(int* Effect, bool* DefaultCursors);
  void OLEDragOver(const QMimeData* Data, int* Effect, int Button, int Shift, float x, float y,
                   int State);
  void OLEDragDrop(const QMimeData* Data, int* Effect, int Button, int Shift, float x, float y);
  void OLECompleteDrag(int Effect);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Input from the tree widget (events, in the control's order).
  bool tree_mouse_press(QMouseEvent* e) override;
  bool tree_mouse_move(QMouseEvent* e) override;
  bool tree_mouse_release(QMouseEvent* e) override;
  bool tree_mouse_double_click(QMouseEvent* e) override;
  bool tree_key_press(QKeyEvent* e) override;
  void tree_key_release(QKeyEvent* e) override;
  void tree_enter() override;
  void tree_leave() override;
  void tree_drag_enter(QDragEnterEvent* e) override;
  void tree_drag_move(QDragMoveEvent* e) override;
  void tree_drag_leave(QDragLeaveEvent* e) override;
  void tree_drop(QDropEvent* e) override;
  void tree_commit_edit(QTreeWidgetItem* item, const QString& text) override;
  void tree_edit_closed(QTreeWidgetItem* item, bool committed) override;
  void tree_paint_overlay(QPainter& p) override;

  void on_current_changed(QTreeWidgetItem* current);
  void expand_item(QTreeWidgetItem* item);
  void collapse_item(QTreeWidgetItem* item);
  void toggle_check(QTreeWidgetItem* item);
  void set_state_image(QTreeWidgetItem* item, int state);
  void apply_check_role(QTreeWidgetItem* item);
  void refresh_icons();
  void start_drag(QTreeWidgetItem* item);
  void show_drop_target(QTreeWidgetItem* item);
  void hide_drop_target();
  void set_drop_hilite(QTreeWidgetItem* item);
  void set_colour(QPalette::ColorRole role, quint32 colour);
  QPoint cursor_in_tree() const;
  qint64 now() const;
  QTreeWidgetItem* item(int iNode) const { return nodes_.item(iNode); }
  static int index(const QTreeWidgetItem* it) { return TreeNodeTable::index_of(it); }
  QTreeWidgetItem* item_of_id(quintptr id) const;

  QList<QIcon> images_;
  bool has_image_list_ = false;
  TreeItemDelegate* delegate_;
  TreeWidget* tree_;
  TreeNodeTable nodes_;
  quintptr tree_id_;
  bool initialized_ = false;

  bool check_boxes_ = false;
  bool full_row_select_ = false;
  bool has_buttons_ = true;
  bool has_lines_ = true;
  bool has_root_lines_ = true;
  bool hide_selection_ = false;
  bool label_edit_ = false;
  bool single_expand_ = false;
  bool track_select_ = false;
  bool drag_auto_expand_ = false;
  tvOLEDragInsertStyleConstants insert_style_ = disInsertMark;
  tvOLEDragConstants drag_mode_ = drgManual;
  tvOLEDropConstants drop_mode_ = drpManual;
  quint32 line_colour_ = 0;
  quint32 insert_mark_colour_ = 0;

  // Input state.
  bool mouse_inside_ = false;
  QPoint last_move_{-1, -1};
  bool click_raised_ = false;
  bool expanding_ = false;
  // A left press that the tree took (not a check box): the click comes at release.
  bool tree_press_ = false;
  QPoint press_pos_;
  QTreeWidgetItem* press_item_ = nullptr;
  // A drag took the button release, as the drag loop does.
  bool release_taken_ = false;

  // Drag and drop state.
  QTreeWidgetItem* drag_item_ = nullptr;
  QTreeWidgetItem* drop_item_ = nullptr;
  QTreeWidgetItem* insert_mark_item_ = nullptr;
  bool insert_mark_after_ = false;
  QTreeWidgetItem* drop_hilite_item_ = nullptr;
  bool insert_after_ = false;
  bool last_insert_after_ = false;
  qint64 hover_start_ = 0;

  std::function<QPoint()> cursor_;
  std::function<qint64()> clock_;
  std::function<int(QMimeData*, int)> drag_runner_;
};

}  // namespace qel

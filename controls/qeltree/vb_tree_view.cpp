#include "qeltree/vb_tree_view.h"

#include "qeltree/ole_colour.h"

#include <QBitmap>
#include <QCursor>
#include <QDateTime>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <atomic>

namespace qel {

namespace {
static_assert(int(NodeRelation::Last) == VBTreeView::rLast &&
              int(NodeRelation::First) == VBTreeView::rfirst &&
              int(NodeRelation::Sort) == VBTreeView::rSort &&
              int(NodeRelation::Next) == VBTreeView::rnext &&
              int(NodeRelation::Previous) == VBTreeView::rPrevious);

quintptr next_tree_id() {
  static std::atomic<quintptr> last{0};
  return ++last;
}

NodeRelation relation_of(int value) {
  if (value < VBTreeView::rLast || value > VBTreeView::rPrevious) return NodeRelation::Last;
  return static_cast<NodeRelation>(value);
}

template <class F>
void for_descendants(QTreeWidgetItem* item, F f) {
  for (int i = 0; i < item->childCount(); ++i) {
    f(item->child(i));
    for_descendants(item->child(i), f);
  }
}
}  // namespace

VBTreeView::VBTreeView(QWidget* parent)
    : QWidget(parent),
      delegate_(new TreeItemDelegate(&images_, this)),
      tree_(new TreeWidget(this, delegate_, this)),
      nodes_(tree_->invisibleRootItem()),
      tree_id_(next_tree_id()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_);
  setFocusProxy(tree_);
  tree_->setFrameShape(QFrame::StyledPanel);
  tree_->setFrameShadow(QFrame::Sunken);
  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { on_current_changed(current); });
  connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* it) {
    // Expansions the control did not make itself (Qt's own keys) still report.
    if (expanding_) return;
    const bool once = it->data(0, ExpandedOnceRole).toBool();
    it->setData(0, ExpandedOnceRole, true);
    emit BeforeExpand(index(it), once);
    emit AfterExpand(index(it), true);
  });
  connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* it) {
    if (!expanding_) emit Collapsed(index(it));
  });
  Initialize();
  setItemHeight(18);
  setHasButtons(true);
  setHasLines(true);
  setHasRootLines(true);
  setItemIndent(19);
  setOLEDragMode(drgManual);
  setOLEDropMode(drpManual);
  setHideSelection(false);
  insert_mark_colour_ = ole_from_colour(tree_->palette().color(QPalette::Text));
}

VBTreeView::~VBTreeView() {
  // Items go before the table that points at them; no events while they go.
  tree_->blockSignals(true);
  tree_->clear();
}

bool VBTreeView::Initialize() {
  if (initialized_) return false;
  initialized_ = true;
  return true;
}

// Image list.

bool VBTreeView::InitializeImageList(int ImageWidth, int ImageHeight) {
  images_.clear();
  has_image_list_ = true;
  delegate_->set_icon_size(QSize(ImageWidth, ImageHeight));
  tree_->setIconSize(QSize(ImageWidth, ImageHeight));
  refresh_icons();
  return true;
}

int VBTreeView::AddBitmap(const QPixmap& bitmap, const QColor& MaskColor) {
  if (!has_image_list_) return 0;
  if (bitmap.isNull()) return -1;
  QPixmap p = bitmap;
  if (MaskColor.isValid()) p.setMask(p.createMaskFromColor(MaskColor, Qt::MaskInColor));
  images_.append(QIcon(p));
  refresh_icons();
  return imageCount() - 1;
}

int VBTreeView::AddIcon(const QIcon& icon) {
  if (!has_image_list_) return 0;
  images_.append(icon);
  refresh_icons();
  return imageCount() - 1;
}

void VBTreeView::refresh_icons() {
  // The delegate draws from the image list; the rows only need repainting.
  tree_->viewport()->update();
}

void VBTreeView::SetRedrawMode(bool Enable) { tree_->setUpdatesEnabled(Enable); }

// Nodes.

int VBTreeView::AddNode(int hRelative, int Relation, const QString& Key, const QString& Text,
                        int Image, int SelectedImage, bool PlusButton, const QString& Tag) {
  const int i = nodes_.add(hRelative, relation_of(Relation), Key, Text, Tag);
  if (i == 0) return 0;
  QTreeWidgetItem* it = item(i);
  it->setData(0, ImageRole, stored_image_index(Image, imageCount()));
  it->setData(0, SelectedImageRole, stored_image_index(SelectedImage, imageCount()));
  it->setData(0, StateImageRole, check_boxes_ ? 1 : 0);
  apply_check_role(it);
  it->setChildIndicatorPolicy(PlusButton ? QTreeWidgetItem::ShowIndicator
                                         : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  return i;
}

void VBTreeView::Clear() {
  if (tree_->editing()) tree_->end_edit(true);
  press_item_ = drag_item_ = drop_item_ = insert_mark_item_ = drop_hilite_item_ = nullptr;
  nodes_.clear();
}

void VBTreeView::HoldDeletePostProcess(bool Hold) { nodes_.hold_post_process(Hold); }

bool VBTreeView::DeleteNode(int iNode) {
  QTreeWidgetItem* it = item(iNode);
  if (!it) return false;
  if (QTreeWidgetItem* e = tree_->editing_item())
    for (QTreeWidgetItem* p = e; p; p = p->parent())
      if (p == it) {
        tree_->end_edit(true);
        break;
      }
  // Remembered items inside the subtree are forgotten before it goes.
  QTreeWidgetItem** remembered[] = {&press_item_, &drag_item_, &drop_item_, &insert_mark_item_,
                                    &drop_hilite_item_};
  for (QTreeWidgetItem** r : remembered)
    for (QTreeWidgetItem* p = *r; p; p = p->parent())
      if (p == it) {
        *r = nullptr;
        break;
      }
  return nodes_.remove(iNode);
}

bool VBTreeView::IsValidKey(const QString& Key) const { return nodes_.is_valid_key(Key); }
int VBTreeView::GetKeyNode(const QString& Key) const { return nodes_.key_node(Key); }
QString VBTreeView::GetNodeKey(int iNode) const { return nodes_.key(iNode); }

bool VBTreeView::StartLabelEdit(int iNode) {
  QTreeWidgetItem* it = item(iNode);
  if (!it) return false;
  int cancel = 0;
  emit BeforeLabelEdit(iNode, &cancel);
  if (cancel != 0) return false;
  tree_->start_edit(it);
  return tree_->editing();
}

void VBTreeView::EndLabelEdit(bool Cancel) { tree_->end_edit(Cancel); }

void VBTreeView::tree_commit_edit(QTreeWidgetItem* it, const QString& text) {
  int cancel = 0;
  emit AfterLabelEdit(index(it), &cancel, text);
  if (cancel == 0) it->setText(0, text);
}

void VBTreeView::tree_edit_closed(QTreeWidgetItem* it, bool committed) {
  // An edit that ended without its text (Escape, or ended with Cancel) still reports.
  if (!committed) {
    int cancel = 0;
    emit AfterLabelEdit(index(it), &cancel, QString());
  }
}

void VBTreeView::EnsureVisible(int iNode) {
  QTreeWidgetItem* it = item(iNode);
  if (!it) return;
  for (QTreeWidgetItem* p = it->parent(); p; p = p->parent())
    if (!p->isExpanded()) expand_item(p);
  tree_->scrollToItem(it);
}

void VBTreeView::expand_item(QTreeWidgetItem* it) {
  const bool expandable =
      it->childCount() > 0 || it->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
  if (!expandable || it->isExpanded()) return;
  const bool once = it->data(0, ExpandedOnceRole).toBool();
  emit BeforeExpand(index(it), once);
  expanding_ = true;
  it->setExpanded(true);
  expanding_ = false;
  it->setData(0, ExpandedOnceRole, true);
  emit AfterExpand(index(it), true);
  if (single_expand_) {
    QTreeWidgetItem* parent = it->parent() ? it->parent() : tree_->invisibleRootItem();
    for (int i = 0; i < parent->childCount(); ++i)
      if (parent->child(i) != it && parent->child(i)->isExpanded()) collapse_item(parent->child(i));
  }
}

void VBTreeView::collapse_item(QTreeWidgetItem* it) {
  if (!it->isExpanded()) return;
  expanding_ = true;
  it->setExpanded(false);
  expanding_ = false;
  emit Collapsed(index(it));
}

void VBTreeView::Expand(int iNode, bool ExpandChildren) {
  QTreeWidgetItem* it = item(iNode);
  if (!it) return;
  expand_item(it);
  if (ExpandChildren) for_descendants(it, [this](QTreeWidgetItem* c) { expand_item(c); });
}

void VBTreeView::Collapse(int iNode, bool CollapseChildren) {
  QTreeWidgetItem* it = item(iNode);
  if (!it) return;
  collapse_item(it);
  if (CollapseChildren) for_descendants(it, [this](QTreeWidgetItem* c) { collapse_item(c); });
}

void VBTreeView::SortChildren(int iNode, bool SortAllLevels) {
  QTreeWidgetItem* it = item(iNode);
  if (!it) return;
  QTreeWidgetItem* current = tree_->currentItem();
  const bool blocked = tree_->blockSignals(true);
  TreeNodeTable::sort_children(it);
  if (SortAllLevels)
    for_descendants(it, [](QTreeWidgetItem* c) { TreeNodeTable::sort_children(c); });
  if (current) tree_->setCurrentItem(current);
  tree_->blockSignals(blocked);
}

void VBTreeView::CheckChildren(int iNode, bool New_NodeChecked) {
  QTreeWidgetItem* it = item(iNode);
  if (!it) return;
  for_descendants(it, [&](QTreeWidgetItem* c) { set_state_image(c, New_NodeChecked ? 2 : 1); });
}

QPoint VBTreeView::cursor_in_tree() const {
  const QPoint global = cursor_ ? cursor_() : QCursor::pos();
  return tree_->viewport()->mapFromGlobal(global);
}

int VBTreeView::HitTest(int, int, bool FullRowHit) const {
  const TreeHit h = tree_->hit(cursor_in_tree());
  if (!h.item) return 0;
  if (!FullRowHit && !(h.flags & (HitIcon | HitLabel | HitStateIcon))) return 0;
  return index(h.item);
}

void VBTreeView::SetInsertionMark(int iNode, bool InsertAfter) {
  insert_mark_item_ = item(iNode);
  insert_mark_after_ = InsertAfter;
  tree_->viewport()->update();
}

void VBTreeView::set_drop_hilite(QTreeWidgetItem* it) {
  if (drop_hilite_item_) drop_hilite_item_->setData(0, HilitedRole, false);
  drop_hilite_item_ = it;
  if (it) it->setData(0, HilitedRole, true);
}

void VBTreeView::SetHilitedNode(int iNode) { set_drop_hilite(item(iNode)); }

void VBTreeView::Scroll(int Direction) {
  using A = QAbstractSlider::SliderAction;
  QScrollBar* v = tree_->verticalScrollBar();
  QScrollBar* h = tree_->horizontalScrollBar();
  switch (Direction) {
    case sHome:
      v->triggerAction(A::SliderToMinimum);
      break;
    case sPageUp:
      v->triggerAction(A::SliderPageStepSub);
      break;
    case sUp:
      v->triggerAction(A::SliderSingleStepSub);
      break;
    case sDown:
      v->triggerAction(A::SliderSingleStepAdd);
      break;
    case sPageDown:
      v->triggerAction(A::SliderPageStepAdd);
      break;
    case sEnd:
      v->triggerAction(A::SliderToMaximum);
      break;
    case sLeft:
      h->triggerAction(A::SliderToMinimum);
      break;
    case sPageLeft:
      h->triggerAction(A::SliderPageStepSub);
      break;
    case sLineLeft:
      h->triggerAction(A::SliderSingleStepSub);
      break;
    case sLineRight:
      h->triggerAction(A::SliderSingleStepAdd);
      break;
    case sPageRight:
      h->triggerAction(A::SliderPageStepAdd);
      break;
    case sRight:
      h->triggerAction(A::SliderToMaximum);
      break;
    default:
      break;
  }
}

// Node properties.

int VBTreeView::SelectedNode() const { return index(tree_->currentItem()); }

void VBTreeView::setSelectedNode(int iNode) {
  if (QTreeWidgetItem* it = item(iNode)) tree_->setCurrentItem(it);
}

QString VBTreeView::NodeText(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  return it ? it->text(0) : QString();
}

void VBTreeView::setNodeText(int iNode, const QString& text) {
  if (QTreeWidgetItem* it = item(iNode)) it->setText(0, text);
}

int VBTreeView::NodeImage(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  return it ? reported_image_index(it->data(0, ImageRole).toInt(), imageCount()) : -1;
}

void VBTreeView::setNodeImage(int iNode, int image) {
  if (QTreeWidgetItem* it = item(iNode))
    it->setData(0, ImageRole, stored_image_index(image, imageCount()));
}

int VBTreeView::NodeSelectedImage(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  return it ? reported_image_index(it->data(0, SelectedImageRole).toInt(), imageCount()) : -1;
}

void VBTreeView::setNodeSelectedImage(int iNode, int image) {
  if (QTreeWidgetItem* it = item(iNode))
    it->setData(0, SelectedImageRole, stored_image_index(image, imageCount()));
}

bool VBTreeView::NodeBold(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  return it && it->font(0).bold();
}

void VBTreeView::setNodeBold(int iNode, bool on) {
  if (QTreeWidgetItem* it = item(iNode)) {
    QFont f = it->font(0);
    f.setBold(on);
    it->setFont(0, f);
  }
}

bool VBTreeView::NodeGhosted(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  return it && it->data(0, GhostedRole).toBool();
}

void VBTreeView::setNodeGhosted(int iNode, bool on) {
  if (QTreeWidgetItem* it = item(iNode)) it->setData(0, GhostedRole, on);
}

bool VBTreeView::NodeHilited(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  return it && it->data(0, HilitedRole).toBool();
}

void VBTreeView::setNodeHilited(int iNode, bool on) {
  if (QTreeWidgetItem* it = item(iNode)) it->setData(0, HilitedRole, on);
}

bool VBTreeView::NodePlusMinusButton(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  if (!it) return false;
  switch (it->childIndicatorPolicy()) {
    case QTreeWidgetItem::ShowIndicator:
      return true;
    case QTreeWidgetItem::DontShowIndicator:
      return false;
    default:
      return it->childCount() > 0;
  }
}

void VBTreeView::setNodePlusMinusButton(int iNode, bool on) {
  if (QTreeWidgetItem* it = item(iNode))
    it->setChildIndicatorPolicy(on ? QTreeWidgetItem::ShowIndicator
                                   : QTreeWidgetItem::DontShowIndicator);
}

bool VBTreeView::NodeChecked(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  return check_boxes_ && it && it->data(0, StateImageRole).toInt() == 2;
}

void VBTreeView::setNodeChecked(int iNode, bool on) {
  if (!check_boxes_) return;
  if (QTreeWidgetItem* it = item(iNode)) set_state_image(it, on ? 2 : 1);
}

void VBTreeView::set_state_image(QTreeWidgetItem* it, int state) {
  it->setData(0, StateImageRole, state);
  apply_check_role(it);
}

void VBTreeView::apply_check_role(QTreeWidgetItem* it) {
  // The box shows only while check boxes are on and the item has a state image.
  const int state = it->data(0, StateImageRole).toInt();
  if (check_boxes_ && state != 0)
    it->setData(0, Qt::CheckStateRole, state == 2 ? Qt::Checked : Qt::Unchecked);
  else
    it->setData(0, Qt::CheckStateRole, QVariant());
}

void VBTreeView::toggle_check(QTreeWidgetItem* it) {
  const int state = it->data(0, StateImageRole).toInt();
  set_state_image(it, state == 2 ? 1 : 2);
}

QString VBTreeView::NodeTag(int iNode) const { return nodes_.tag(iNode); }
void VBTreeView::setNodeTag(int iNode, const QString& tag) { nodes_.set_tag(iNode, tag); }

int VBTreeView::NodeRoot() const { return index(tree_->topLevelItem(0)); }

int VBTreeView::NodeParent(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  return it ? index(it->parent()) : 0;
}

int VBTreeView::NodeChild(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  return it && it->childCount() > 0 ? index(it->child(0)) : 0;
}

int VBTreeView::NodeFirstVisible() const { return index(tree_->row_at(0)); }

int VBTreeView::NodeLastVisible() const {
  const int h = ItemHeight();
  for (int y = tree_->viewport()->height() - h; y >= 0 && h > 0; y -= h)
    if (QTreeWidgetItem* it = tree_->row_at(y)) return index(it);
  return 0;
}

int VBTreeView::NodePrevious(int iNode) const {
  QTreeWidgetItem* it = item(iNode);
  return it ? index(tree_->itemAbove(it)) : 0;
}

int VBTreeView::NodeNext(int iNode) const {
  QTreeWidgetItem* it = item(iNode);
  return it ? index(tree_->itemBelow(it)) : 0;
}

namespace {
QTreeWidgetItem* parent_or_root(QTreeWidgetItem* it, QTreeWidget* tree) {
  return it->parent() ? it->parent() : tree->invisibleRootItem();
}
}  // namespace

int VBTreeView::NodeFirstSibling(int iNode) const {
  QTreeWidgetItem* it = item(iNode);
  return it ? index(parent_or_root(it, tree_)->child(0)) : 0;
}

int VBTreeView::NodeLastSibling(int iNode) const {
  QTreeWidgetItem* it = item(iNode);
  if (!it) return 0;
  QTreeWidgetItem* p = parent_or_root(it, tree_);
  return index(p->child(p->childCount() - 1));
}

int VBTreeView::NodePreviousSibling(int iNode) const {
  QTreeWidgetItem* it = item(iNode);
  if (!it) return 0;
  QTreeWidgetItem* p = parent_or_root(it, tree_);
  const int at = p->indexOfChild(it);
  return at > 0 ? index(p->child(at - 1)) : 0;
}

int VBTreeView::NodeNextSibling(int iNode) const {
  QTreeWidgetItem* it = item(iNode);
  if (!it) return 0;
  QTreeWidgetItem* p = parent_or_root(it, tree_);
  const int at = p->indexOfChild(it);
  return at + 1 < p->childCount() ? index(p->child(at + 1)) : 0;
}

bool VBTreeView::NodeVisible(int iNode, bool OnlyText) const {
  QTreeWidgetItem* it = item(iNode);
  if (!it) return false;
  for (QTreeWidgetItem* p = it->parent(); p; p = p->parent())
    if (!p->isExpanded()) return false;
  const QRect r = OnlyText ? tree_->label_rect(it) : tree_->visualItemRect(it);
  return !r.isEmpty() && tree_->viewport()->rect().contains(r);
}

bool VBTreeView::NodeExpanded(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  return it && it->isExpanded();
}

bool VBTreeView::NodeExpandedOnce(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  return it && it->data(0, ExpandedOnceRole).toBool();
}

int VBTreeView::NodeCount() const { return nodes_.live_items(); }

int VBTreeView::NodeChildren(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  return it ? it->childCount() : 0;
}

QVariant VBTreeView::NodeFullPath(int iNode, const QString& PathSeparator) const {
  const QTreeWidgetItem* it = item(iNode);
  if (!it) return {};
  QString path = it->text(0);
  for (const QTreeWidgetItem* p = it->parent(); p; p = p->parent())
    path = p->text(0) + PathSeparator + path;
  return path;
}

int VBTreeView::NodeLevel(int iNode) const {
  const QTreeWidgetItem* it = item(iNode);
  int level = 0;
  for (; it; it = it->parent()) ++level;
  return level;
}

QTreeWidgetItem* VBTreeView::item_of_id(quintptr id) const {
  QTreeWidgetItem* found = nullptr;
  if (id != 0)
    nodes_.for_each_item([&](QTreeWidgetItem* it) {
      if (!found && it->data(0, ItemIdRole).value<quintptr>() == id) found = it;
    });
  return found;
}

int VBTreeView::NodeOfItemId(quintptr id) const { return index(item_of_id(id)); }

// Other properties.

VBTreeView::tvBorderStyleConstants VBTreeView::BorderStyle() const {
  return tree_->frameShape() == QFrame::NoFrame ? bsNone : bsFixedSingle;
}

void VBTreeView::setBorderStyle(int style) {
  if (style == bsNone) {
    tree_->setFrameShape(QFrame::NoFrame);
  } else if (style == bsFixedSingle) {
    tree_->setFrameShape(QFrame::StyledPanel);
    tree_->setFrameShadow(QFrame::Sunken);
  }
}

void VBTreeView::set_colour(QPalette::ColorRole role, quint32 colour) {
  QPalette p = tree_->palette();
  const QColor c = colour_from_ole(colour, p);
  p.setColor(QPalette::Active, role, c);
  p.setColor(QPalette::Inactive, role, c);
  tree_->setPalette(p);
}

quint32 VBTreeView::BackColor() const {
  return ole_from_colour(tree_->palette().color(QPalette::Base));
}
void VBTreeView::setBackColor(quint32 colour) { set_colour(QPalette::Base, colour); }
quint32 VBTreeView::ForeColor() const {
  return ole_from_colour(tree_->palette().color(QPalette::Text));
}
void VBTreeView::setForeColor(quint32 colour) { set_colour(QPalette::Text, colour); }

void VBTreeView::setLineColor(quint32 colour) {
  // Kept for hosts; the styles in use draw no connecting lines to colour.
  line_colour_ = ole_from_colour(colour_from_ole(colour, tree_->palette()));
}

void VBTreeView::setInsertMarkColor(quint32 colour) {
  insert_mark_colour_ = ole_from_colour(colour_from_ole(colour, tree_->palette()));
  tree_->viewport()->update();
}

QFont VBTreeView::Font() const { return tree_->font(); }

int VBTreeView::ItemHeight() const { return delegate_->row_height(); }

void VBTreeView::setItemHeight(int h) {
  if (h < 1) return;
  delegate_->set_row_height(h);
  tree_->doItemsLayout();
}

int VBTreeView::ItemIndent() const { return tree_->indentation(); }
void VBTreeView::setItemIndent(int indent) { tree_->setIndentation(indent); }

void VBTreeView::setCheckBoxes(bool on) {
  check_boxes_ = on;
  // Turning the boxes off clears them; turning them on gives every node an empty box.
  nodes_.for_each_item([&](QTreeWidgetItem* it) {
    if (!on)
      it->setData(0, StateImageRole, 0);
    else if (it->data(0, StateImageRole).toInt() == 0)
      it->setData(0, StateImageRole, 1);
    apply_check_role(it);
  });
}

void VBTreeView::setHasButtons(bool on) {
  has_buttons_ = on;
  tree_->set_buttons_shown(on);
}

void VBTreeView::setHasLines(bool on) { has_lines_ = on; }

void VBTreeView::setHasRootLines(bool on) {
  has_root_lines_ = on;
  tree_->setRootIsDecorated(on);
}

void VBTreeView::setHideSelection(bool on) {
  hide_selection_ = on;
  QPalette p = tree_->palette();
  if (on) {
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Inactive, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Inactive, QPalette::Text));
  } else {
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
  }
  tree_->setPalette(p);
}

void VBTreeView::setTrackSelect(bool on) {
  track_select_ = on;
  tree_->viewport()->setAttribute(Qt::WA_Hover, on);
}

void VBTreeView::setOLEDragInsertStyle(int style) {
  insert_style_ = static_cast<tvOLEDragInsertStyleConstants>(style);
}

void VBTreeView::setOLEDragMode(int mode) {
  if (mode < drgNone || mode > drgAutomatic) return;
  drag_mode_ = static_cast<tvOLEDragConstants>(mode);
}

void VBTreeView::setOLEDropMode(int mode) {
  drop_mode_ = static_cast<tvOLEDropConstants>(mode);
  tree_->setAcceptDrops(mode != drpNone);
  tree_->viewport()->setAcceptDrops(mode != drpNone);
}

void VBTreeView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  emit Resize();
}

qint64 VBTreeView::now() const { return clock_ ? clock_() : QDateTime::currentMSecsSinceEpoch(); }

}  // namespace qel

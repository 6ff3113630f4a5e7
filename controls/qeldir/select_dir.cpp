#include "qeldir/select_dir.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace qel {

namespace {
// Pictures of the image list, 1-based as nodes name them.
enum Picture { Removable = 1, Fixed, Cd, ClosedFolder, OpenFolder };
// A node's folder path (ending in "/") is its tag. Keys are not used: they ignore
// case, and here "Data" and "data" are different folders.

QString with_slash(QString path) {
  if (!path.endsWith('/')) path += '/';
  return path;
}
}  // namespace

SelectDir::SelectDir(QWidget* parent, std::unique_ptr<FolderLister> lister)
    : QWidget(parent),
      lister_(lister ? std::move(lister) : std::make_unique<FileSystemLister>()),
      tree_(new VBTreeView(this)) {
  QFont font("Arial", 9);
  font.setBold(true);
  tree_->setFont(font);
  tree_->InitializeImageList(16, 16);
  QStyle* st = QApplication::style();
  const QStyle::StandardPixmap pictures[10] = {
      QStyle::SP_DriveFDIcon,   QStyle::SP_DriveHDIcon,      QStyle::SP_DriveCDIcon,
      QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon,      QStyle::SP_FileDialogContentsView,
      QStyle::SP_ComputerIcon,  QStyle::SP_DialogHelpButton, QStyle::SP_FileDialogDetailedView,
      QStyle::SP_FileIcon};
  for (QStyle::StandardPixmap p : pictures) tree_->AddIcon(st->standardIcon(p));
  connect(tree_, &VBTreeView::BeforeExpand, this, [this](int n, bool) { on_before_expand(n); });
  connect(tree_, &VBTreeView::AfterExpand, this, [this](int n, bool) { on_after_expand(n); });
  connect(tree_, &VBTreeView::Collapsed, this, [this](int n) { on_collapse(n); });
  connect(tree_, &VBTreeView::NodeClick, this, [this](int n) { on_node_click(n); });
  load_drives();
}

bool SelectDir::isPlaceholder(const VBTreeView& tree, int node) {
  return node != 0 && tree.NodeText(node).isEmpty() && tree.NodeTag(node).isEmpty();
}

int SelectDir::nodeOfFolder(const QString& path) const {
  for (int n = tree_->NodeRoot(); n != 0;) {
    const QString tag = tree_->NodeTag(n);
    if (tag == path) return n;
    // Down into the folder that leads to the path, else on to the next sibling.
    if (!tag.isEmpty() && path.startsWith(tag) && tree_->NodeChild(n) != 0 &&
        !isPlaceholder(*tree_, tree_->NodeChild(n)))
      n = tree_->NodeChild(n);
    else
      n = tree_->NodeNextSibling(n);
  }
  return 0;
}

void SelectDir::add_placeholder(int node) { tree_->AddNode(node, VBTreeView::rLast); }

void SelectDir::load_drives() {
  tree_->Clear();
  for (const FolderRoot& r : lister_->roots()) {
    const QString path = QString::fromStdString(r.path);
    const int node = tree_->AddNode(0, VBTreeView::rLast, {}, path, r.picture - 1, r.picture - 1,
                                    false, with_slash(path));
    add_placeholder(node);
  }
}

void SelectDir::add_placeholder_if_not_empty(int node) {
  const QString path = tree_->NodeTag(node);
  const auto listing = lister_->list(path.toStdString());
  if (!listing || (listing->folders.empty() && listing->files.empty()))
    return;  // a folder that cannot be read cannot be opened either
  add_placeholder(node);
  opens_.insert(path);
}

void SelectDir::on_before_expand(int node) {
  setCursor(Qt::WaitCursor);
  const QString key = tree_->NodeTag(node);
  const int first = tree_->NodeChild(node);
  if (key.isEmpty() || !isPlaceholder(*tree_, first)) {
    // Listed before: the node's own folder is the chosen one.
    if (!key.isEmpty()) folder_ = key;
    unsetCursor();
    return;
  }
  // The placeholder was added after its node, so removing it leaves the node's index.
  tree_->DeleteNode(first);
  const auto listing = lister_->list(key.toStdString());
  if (!listing) {
    add_placeholder(node);  // tried again at the next expansion
    unsetCursor();
    return;
  }
  for (const std::string& name : listing->folders) {
    const QString text = QString::fromStdString(name);
    const int child = tree_->AddNode(node, VBTreeView::rLast, {}, text, ClosedFolder - 1,
                                     ClosedFolder - 1, false, key + text + '/');
    add_placeholder_if_not_empty(child);
  }
  for (const std::string& name : listing->files)
    tree_->AddNode(node, VBTreeView::rLast, {}, QString::fromStdString(name),
                   picture_for_file(name) - 1, picture_for_file(name) - 1);
  folder_ = key;
  unsetCursor();
}

void SelectDir::on_after_expand(int node) {
  if (opens_.contains(tree_->NodeTag(node))) tree_->setNodeImage(node, OpenFolder - 1);
}

void SelectDir::on_collapse(int node) {
  if (opens_.contains(tree_->NodeTag(node))) tree_->setNodeImage(node, ClosedFolder - 1);
  folder_ = folder_of(node);
}

void SelectDir::on_node_click(int node) {
  if (opening_ || node == 0) return;
  if (!tree_->NodeExpanded(node)) tree_->Expand(node);
  folder_ = folder_of(node);
}

QString SelectDir::folder_of(int node) const {
  for (int n = node; n != 0; n = tree_->NodeParent(n))
    if (const QString path = tree_->NodeTag(n); !path.isEmpty()) return path;
  return folder_;
}

void SelectDir::setFolder(const QString& value) {
  if (!value.startsWith('/') || !QFileInfo::exists(value)) return;
  const QString previous = folder_;
  folder_ = with_slash(value);
  if (folder_ == previous) return;
  emit propertyChanged(QStringLiteral("Folder"));

  // Open the tree down to the folder: the root with the longest matching path (a mount
  // point rather than "/"), then
  // each name below it, compared exactly, since names differing in case are different
  // folders here.
  const QString target = folder_;
  int current = 0;
  int best = 0;
  for (int n = tree_->NodeRoot(); n != 0; n = tree_->NodeNextSibling(n)) {
    const QString path = tree_->NodeTag(n);
    if (target.startsWith(path) && path.size() > best) {
      best = static_cast<int>(path.size());
      current = n;
    }
  }
  if (current == 0) return;
  opening_ = true;
  tree_->setSelectedNode(current);
  tree_->EnsureVisible(current);
  tree_->Expand(current);
  QString rest = target.mid(best);
  while (!rest.isEmpty()) {
    const qsizetype slash = rest.indexOf('/');
    const QString name = rest.left(slash);
    rest = slash < 0 ? QString() : rest.mid(slash + 1);
    int found = 0;
    for (int c = tree_->NodeChild(current); c != 0; c = tree_->NodeNextSibling(c))
      if (tree_->NodeText(c) == name && !tree_->NodeTag(c).isEmpty()) {
        found = c;
        break;
      }
    if (found == 0) break;
    current = found;
    tree_->setSelectedNode(current);
    tree_->EnsureVisible(current);
    tree_->Expand(current);
  }
  opening_ = false;
  // The listings on the way set the folder to each level; the assigned one holds.
  folder_ = target;
}

void SelectDir::setForeColor(quint32 colour) {
  fore_colour_ = colour;
  tree_->setForeColor(colour);
  emit propertyChanged(QStringLiteral("ForeColor"));
}

void SelectDir::setEnabledProperty(bool on) {
  setEnabled(on);
  emit propertyChanged(QStringLiteral("Enabled"));
}

void SelectDir::setBorderStyle(int style) {
  border_style_ = style;
  emit propertyChanged(QStringLiteral("BorderStyle"));
}

void SelectDir::Refresh() { tree_->treeWidget()->viewport()->update(); }

void SelectDir::initProperties() {
  fore_colour_ = 0;
  folder_ = kDefaultFolder;
}

void SelectDir::readProperties(const QVariantMap& bag) {
  fore_colour_ = bag.value("ForeColor", 0u).toUInt();
  setEnabled(bag.value("Enabled", true).toBool());
  if (bag.contains("Font")) tree_->setFont(bag.value("Font").value<QFont>());
  border_style_ = bag.value("BorderStyle", 0).toInt();
  // Stored as it was, without checking it and without opening the tree.
  folder_ = bag.value("Folder", QString::fromLatin1(kDefaultFolder)).toString();
}

QVariantMap SelectDir::writeProperties() const {
  QVariantMap bag;
  if (fore_colour_ != 0) bag["ForeColor"] = fore_colour_;
  if (!isEnabled()) bag["Enabled"] = false;
  bag["Font"] = tree_->Font();
  if (border_style_ != 0) bag["BorderStyle"] = border_style_;
  if (folder_ != QLatin1String(kDefaultFolder)) bag["Folder"] = folder_;
  return bag;
}

void SelectDir::resizeEvent(QResizeEvent*) {
  // The tree leaves the margins the control always kept (90 x 380 twips, 6 x 25 pixels).
  tree_->setGeometry(0, 0, std::max(0, width() - 6), std::max(0, height() - 25));
}

}  // namespace qel

// The directory selector: the folders of the machine as a lazily filled tree, and the
// chosen folder as the `Folder` property (an absolute path ending in "/").
#pragma once

#include "qeldir/folder_lister.h"
#include "qeltree/vb_tree_view.h"

#include <QSet>
#include <QVariantMap>
#include <QWidget>

#include <memory>

namespace qel {

class SelectDir : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Folder READ Folder WRITE setFolder)
  Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledProperty)
  Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)

 public:
  static constexpr const char* kDefaultFolder = "/";

  // The lister defaults to the file system.
  explicit SelectDir(QWidget* parent = nullptr, std::unique_ptr<FolderLister> lister = nullptr);

  QString Folder() const { return folder_; }
  // Ignored unless the value is an absolute path of an existing folder that differs
  // from the stored one; otherwise stored, reported and opened in the tree.
  void setFolder(const QString& value);
  quint32 ForeColor() const { return fore_colour_; }
  void setForeColor(quint32 colour);
  bool Enabled() const { return isEnabled(); }
  void setEnabledProperty(bool on);
  int BorderStyle() const { return border_style_; }
  void setBorderStyle(int style);
  Q_INVOKABLE void Refresh();

  void initProperties();
  void readProperties(const QVariantMap& bag);
  QVariantMap writeProperties() const;

  VBTreeView* tree() const { return tree_; }
  // The image-list picture (1 to 10) of a node.
  int nodePicture(int node) const { return tree_->NodeImage(node) + 1; }
  static bool isPlaceholder(const VBTreeView& tree, int node);
  // The node of a folder (its path ending in "/"), 0 when the tree shows none.
  int nodeOfFolder(const QString& path) const;

 signals:
  void propertyChanged(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void load_drives();
  void add_placeholder(int node);
  void add_placeholder_if_not_empty(int node);
  void on_before_expand(int node);
  void on_after_expand(int node);
  void on_collapse(int node);
  void on_node_click(int node);
  // The folder a node stands for: its own, or its folder's for a file node.
  QString folder_of(int node) const;

  std::unique_ptr<FolderLister> lister_;
  VBTreeView* tree_;
  QString folder_ = kDefaultFolder;
  quint32 fore_colour_ = 0;
  int border_style_ = 0;
  bool opening_ = false;
  // Folders that show the open picture while expanded.
  QSet<QString> opens_;
};

}  // namespace qel

// The node table of the tree view: small integer indices and string keys over tree items.
#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class QTreeWidgetItem;

namespace qel {

// Item data roles the tree view keeps on its items.
enum TreeItemRole : int {
  NodeIndexRole = Qt::UserRole,  // the node index (1 upward)
  ImageRole,                     // stored image index (the image-count rule applied)
  SelectedImageRole,             // stored selected-image index
  StateImageRole,                // 0 no check box, 1 unchecked, 2 checked
  HilitedRole,                   // drop-highlighted
  GhostedRole,                   // shown cut
  ExpandedOnceRole,              // has been expanded at least once
  ItemIdRole,                    // opaque item id used in drag data
};

// Where a new node goes relative to another one; the values are the control's own.
enum class NodeRelation : int { Last = 0, First = 1, Sort = 2, Next = 3, Previous = 4 };

// The stored form of an image index: out-of-range indices become the image count,
// which shows no image until an image is added at that position.
int stored_image_index(int index, int image_count);
// The index a getter reports for a stored one: -1 when it names no image.
int reported_image_index(int stored, int image_count);

class TreeNodeTable {
 public:
  // `root` parents the top-level nodes (a tree widget's invisible root item).
  explicit TreeNodeTable(QTreeWidgetItem* root);

  // Inserts a node under the relation; 0 when the key is taken or the relative is
  // not a live node.
  int add(int relative, NodeRelation relation, const QString& key, const QString& text,
          const QString& tag);

  // Deletes the node and its subtree; false for an index that names no live node.
  bool remove(int index);
  void clear();
  // While held, deletions only mark their entries; releasing renumbers once.
  void hold_post_process(bool hold);
  bool held() const { return held_; }

  // The live item of an index, nullptr when the index names none.
  QTreeWidgetItem* item(int index) const;
  // The node index an item carries (0 for none).
  static int index_of(const QTreeWidgetItem* item);

  bool is_valid_key(const QString& key) const;
  int key_node(const QString& key) const;
  QString key(int index) const;
  QString tag(int index) const;
  void set_tag(int index, const QString& tag);

  // Highest index given out (the table's count); differs from live_items() while held.
  int count() const { return count_; }
  int live_items() const { return live_; }
  std::size_t capacity() const { return entries_.size() - 1; }

  // Calls `f` for every live item, in index order.
  void for_each_item(const std::function<void(QTreeWidgetItem*)>& f) const;

  // Sorts the direct children of `parent` by text, ignoring case.
  static void sort_children(QTreeWidgetItem* parent);

 private:
  struct Entry {
    QTreeWidgetItem* item = nullptr;  // nullptr: deleted, waiting for the post-process
    QString key;
    QString tag;
  };
  static QString folded(const QString& key) { return key.toCaseFolded(); }
  void mark_deleted(QTreeWidgetItem* item);
  void post_process();

  QTreeWidgetItem* root_;
  std::vector<Entry> entries_;  // index 0 unused
  int count_ = 0;
  int live_ = 0;
  bool held_ = false;
  // Key to item, not to index, so that renumbering leaves it valid; a key whose node
  // was deleted while held maps to nullptr until the post-process removes it.
  QHash<QString, QTreeWidgetItem*> keys_;
};

}  // namespace qel

#include "qeltree/tree_node_table.h"

#include <QTreeWidgetItem>

#include <algorithm>
#include <atomic>

namespace qel {

namespace {
constexpr std::size_t kInitialEntries = 2048;
constexpr std::size_t kGrowthBeyondIndex = 256;

quint64 next_item_id() {
  static std::atomic<quint64> last{0};
  return ++last;
}

void for_subtree(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& f) {
  f(item);
  for (int i = 0; i < item->childCount(); ++i) for_subtree(item->child(i), f);
}

int subtree_size(QTreeWidgetItem* item) {
  int n = 0;
  for_subtree(item, [&](QTreeWidgetItem*) { ++n; });
  return n;
}

bool text_before(const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
  return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive) < 0;
}
}  // namespace

int stored_image_index(int index, int image_count) {
  return (index < 0 || index >= image_count) ? image_count : index;
}

int reported_image_index(int stored, int image_count) {
  return (stored < 0 || stored >= image_count) ? -1 : stored;
}

TreeNodeTable::TreeNodeTable(QTreeWidgetItem* root) : root_(root), entries_(kInitialEntries + 1) {}

int TreeNodeTable::index_of(const QTreeWidgetItem* item) {
  return item ? item->data(0, NodeIndexRole).toInt() : 0;
}

QTreeWidgetItem* TreeNodeTable::item(int index) const {
  if (index < 1 || index > count_) return nullptr;
  return entries_[static_cast<std::size_t>(index)].item;
}

int TreeNodeTable::add(int relative, NodeRelation relation, const QString& key, const QString& text,
                       const QString& tag) {
  if (!is_valid_key(key)) return 0;
  QTreeWidgetItem* rel = nullptr;
  if (relative != 0) {
    rel = item(relative);
    if (!rel) return 0;
  }
  // With no relative, "next" and "previous" have nothing to stand beside: the node
  // goes last or first among the top-level nodes.
  if (!rel && relation == NodeRelation::Next) relation = NodeRelation::Last;
  if (!rel && relation == NodeRelation::Previous) relation = NodeRelation::First;

  auto* node = new QTreeWidgetItem;
  node->setText(0, text);
  const int index = count_ + 1;
  node->setData(0, NodeIndexRole, index);
  node->setData(0, ItemIdRole, next_item_id());

  QTreeWidgetItem* parent = rel ? rel : root_;
  switch (relation) {
    case NodeRelation::First:
      parent->insertChild(0, node);
      break;
    case NodeRelation::Sort: {
      int at = 0;
      while (at < parent->childCount() && !text_before(node, parent->child(at))) ++at;
      parent->insertChild(at, node);
      break;
    }
    case NodeRelation::Next:
    case NodeRelation::Previous: {
      QTreeWidgetItem* p = rel->parent() ? rel->parent() : root_;
      const int at = p->indexOfChild(rel) + (relation == NodeRelation::Next ? 1 : 0);
      p->insertChild(at, node);
      break;
    }
    case NodeRelation::Last:
    default:
      parent->addChild(node);
      break;
  }

  if (!key.isEmpty()) keys_.insert(folded(key), node);
  ++count_;
  ++live_;
  if (static_cast<std::size_t>(index) >= entries_.size())
    entries_.resize(static_cast<std::size_t>(index) + kGrowthBeyondIndex);
  entries_[static_cast<std::size_t>(index)] = Entry{node, key, tag};
  return index;
}

void TreeNodeTable::mark_deleted(QTreeWidgetItem* top) {
  // Qt gives no notice when an item goes, so the whole subtree is marked first.
  for_subtree(top, [&](QTreeWidgetItem* it) {
    const int i = index_of(it);
    if (i >= 1 && i <= count_ && entries_[static_cast<std::size_t>(i)].item == it) {
      Entry& e = entries_[static_cast<std::size_t>(i)];
      e.item = nullptr;
      if (!e.key.isEmpty()) keys_[folded(e.key)] = nullptr;
    }
  });
}

bool TreeNodeTable::remove(int index) {
  QTreeWidgetItem* it = item(index);
  if (!it) return false;
  live_ -= subtree_size(it);
  mark_deleted(it);
  delete it;
  if (!held_) post_process();
  return true;
}

void TreeNodeTable::clear() {
  while (root_->childCount() > 0) delete root_->takeChild(root_->childCount() - 1);
  for (std::size_t i = 1; i <= static_cast<std::size_t>(count_); ++i) entries_[i] = Entry{};
  keys_.clear();
  count_ = 0;
  live_ = 0;
}

void TreeNodeTable::hold_post_process(bool hold) {
  held_ = hold;
  if (!hold) post_process();
}

void TreeNodeTable::post_process() {
  // Keys of deleted entries go first, then the live entries close the holes.
  for (int i = count_; i >= 1; --i) {
    const Entry& e = entries_[static_cast<std::size_t>(i)];
    if (!e.item && !e.key.isEmpty()) {
      auto found = keys_.find(folded(e.key));
      if (found != keys_.end() && found.value() == nullptr) keys_.erase(found);
    }
  }
  int write = 0;
  for (int j = 1; j <= count_; ++j) {
    Entry& e = entries_[static_cast<std::size_t>(j)];
    if (!e.item) {
      if (write == 0) write = j;
    } else if (write != 0) {
      e.item->setData(0, NodeIndexRole, write);
      entries_[static_cast<std::size_t>(write)] = std::move(e);
      e = Entry{};
      ++write;
    }
  }
  if (write != 0) {
    for (int j = write; j <= count_; ++j) entries_[static_cast<std::size_t>(j)] = Entry{};
    count_ = write - 1;
  }
}

bool TreeNodeTable::is_valid_key(const QString& key) const {
  // Nodes may share the empty key; it never enters the index.
  return key.isEmpty() || !keys_.contains(folded(key));
}

int TreeNodeTable::key_node(const QString& key) const {
  if (key.isEmpty()) return 0;
  const QTreeWidgetItem* it = keys_.value(folded(key), nullptr);
  return it ? index_of(it) : 0;
}

QString TreeNodeTable::key(int index) const {
  return item(index) ? entries_[static_cast<std::size_t>(index)].key : QString();
}

QString TreeNodeTable::tag(int index) const {
  return item(index) ? entries_[static_cast<std::size_t>(index)].tag : QString();
}

void TreeNodeTable::set_tag(int index, const QString& tag) {
  if (item(index)) entries_[static_cast<std::size_t>(index)].tag = tag;
}

void TreeNodeTable::for_each_item(const std::function<void(QTreeWidgetItem*)>& f) const {
  for (int i = 1; i <= count_; ++i)
    if (QTreeWidgetItem* it = entries_[static_cast<std::size_t>(i)].item) f(it);
}

void TreeNodeTable::sort_children(QTreeWidgetItem* parent) {
  // One level only, keeping the expansion of the moved subtrees.
  QList<QTreeWidgetItem*> expanded;
  for (int i = 0; i < parent->childCount(); ++i)
    for_subtree(parent->child(i), [&](QTreeWidgetItem* it) {
      if (it->isExpanded()) expanded.append(it);
    });
  QList<QTreeWidgetItem*> children = parent->takeChildren();
  std::stable_sort(children.begin(), children.end(), text_before);
  parent->insertChildren(0, children);
  for (QTreeWidgetItem* it : expanded) it->setExpanded(true);
}

}  // namespace qel

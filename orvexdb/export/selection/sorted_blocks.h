// Elements kept in the order of their keys, in blocks of fewer than twice
// `most_per_block`: a search is a binary search over the blocks' largest keys, then one
// within a block, and an insert moves no more than one block's elements. A line's
// thousands of stations or records are searched this way through a few cache lines,
// where a tree of nodes spread over memory costs a miss a level.
//
// `KeyOf` gives an element's key, which `<` orders. A place that a search gave stays
// good until the next insert.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace orvex::output {

template <class T, class Key, class KeyOf>
class SortedBlocks {
 public:
  // Where an element stands or goes: its block, and its index within it.
  struct Place {
    std::size_t block = 0, at = 0;
  };

  explicit SortedBlocks(std::size_t most_per_block = 128)
      : most_(std::max<std::size_t>(1, most_per_block)) {}

  // The place of the first element whose key is above `k` (upper) or not below it
  // (lower); after the last where there is none.
  Place upper_bound(const Key& k) const {
    if (blocks_.empty()) return {};
    // Keys mostly come in rising order: one at or beyond the largest needs no search.
    if (!(k < largest_.back())) return end();
    const std::size_t b = static_cast<std::size_t>(
        std::upper_bound(largest_.begin(), largest_.end(), k) - largest_.begin());
    const std::vector<T>& block = blocks_[b];
    const auto at = std::upper_bound(block.begin(), block.end(), k,
                                     [](const Key& v, const T& e) { return v < KeyOf{}(e); });
    return {b, static_cast<std::size_t>(at - block.begin())};
  }
  Place lower_bound(const Key& k) const {
    if (blocks_.empty()) return {};
    if (largest_.back() < k) return end();
    const std::size_t b = static_cast<std::size_t>(
        std::lower_bound(largest_.begin(), largest_.end(), k) - largest_.begin());
    const std::vector<T>& block = blocks_[b];
    const auto at = std::lower_bound(block.begin(), block.end(), k,
                                     [](const T& e, const Key& v) { return KeyOf{}(e) < v; });
    return {b, static_cast<std::size_t>(at - block.begin())};
  }

  // lower_bound(k) where the place `hint` is tried first: it is the answer when its
  // element is not below `k` and the one before it is.
  Place lower_bound(const Key& k, Place hint) const {
    if (const T* here = at(hint); here && !(KeyOf{}(*here) < k)) {
      const T* prev = before(hint);
      if (!prev || KeyOf{}(*prev) < k) return hint;
    }
    return lower_bound(k);
  }
  // The place after one that holds an element.
  Place next(Place p) const {
    if (p.at + 1 < blocks_[p.block].size() || p.block + 1 == blocks_.size())
      return {p.block, p.at + 1};
    return {p.block + 1, 0};
  }

  // The element at a place, and the one before it: null where there is none.
  T* at(Place p) { return holds(p) ? &blocks_[p.block][p.at] : nullptr; }
  const T* at(Place p) const { return holds(p) ? &blocks_[p.block][p.at] : nullptr; }
  // The element at a place that holds one.
  T& element(Place p) { return blocks_[p.block][p.at]; }
  const T* before(Place p) const {
    if (p.block >= blocks_.size()) return nullptr;
    if (p.at > 0) return &blocks_[p.block][p.at - 1];
    if (p.block > 0) return &blocks_[p.block - 1].back();
    return nullptr;
  }

  // `value` at a place that a search for its key gave, with nothing inserted since.
  T& insert(Place p, T value) {
    if (blocks_.empty()) {
      blocks_.emplace_back().push_back(std::move(value));
      largest_.push_back(KeyOf{}(blocks_.back().back()));
      return blocks_.back().back();
    }
    std::vector<T>& block = blocks_[p.block];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(p.at), std::move(value));
    largest_[p.block] = KeyOf{}(block.back());
    if (block.size() < 2 * most_) return block[p.at];
    // A full block gives its upper half to a new one after it.
    const std::size_t half = block.size() / 2;
    const auto from = block.begin() + static_cast<std::ptrdiff_t>(half);
    std::vector<T> upper(std::make_move_iterator(from), std::make_move_iterator(block.end()));
    block.erase(from, block.end());
    largest_[p.block] = KeyOf{}(block.back());
    const auto next = static_cast<std::ptrdiff_t>(p.block + 1);
    largest_.insert(largest_.begin() + next, KeyOf{}(upper.back()));
    blocks_.insert(blocks_.begin() + next, std::move(upper));
    return p.at < half ? blocks_[p.block][p.at] : blocks_[p.block + 1][p.at - half];
  }

  // Each element in order.
  template <class Visit>
  void for_each(Visit&& visit) const {
    for (const std::vector<T>& block : blocks_)
      for (const T& e : block) visit(e);
  }
  // Counted, not kept: only a check asks it.
  std::size_t size() const {
    std::size_t n = 0;
    for (const std::vector<T>& block : blocks_) n += block.size();
    return n;
  }

 private:
  bool holds(Place p) const { return p.block < blocks_.size() && p.at < blocks_[p.block].size(); }
  Place end() const { return {blocks_.size() - 1, blocks_.back().size()}; }

  std::size_t most_;
  std::vector<std::vector<T>> blocks_;
  std::vector<Key> largest_;  // each block's last key
};

}  // namespace orvex::output

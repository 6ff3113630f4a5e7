// A map keyed by a text and a number (a line and a station), for look-ups made per row:
// it finds, keeps and walks its keys exactly as std::map<std::pair<std::string, double>, T>
// would, but it is held as a map of the texts, each with a hash of its numbers. A look-up
// makes no copy of its text and, once it has the text, finds its number without a search;
// asked for the text it was last asked for (the rows of one line), it finds that text
// without a search too.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrine::base {

template <class T>
class TextNumberMap {
 public:
  TextNumberMap() = default;
  // A copy or a move asks its first text afresh.
  TextNumberMap(const TextNumberMap& other) : texts_(other.texts_), size_(other.size_) {}
  TextNumberMap(TextNumberMap&& other) noexcept
      : texts_(std::move(other.texts_)), size_(other.size_) {
    other.clear();
  }
  TextNumberMap& operator=(TextNumberMap other) noexcept {
    texts_.swap(other.texts_);
    std::swap(size_, other.size_);
    last_ = nullptr;
    return *this;
  }

  T* find(std::string_view text, double number) {
    Numbers* numbers = numbers_of(text);
    return numbers ? numbers->find(number) : nullptr;
  }
  const T* find(std::string_view text, double number) const {
    const auto at = texts_.find(text);
    return at == texts_.end() ? nullptr : at->second.find(number);
  }

  // As std::map::try_emplace: the value kept and whether it was added now. The value stays
  // where it is until the map is cleared.
  template <class... Args>
  std::pair<T*, bool> try_emplace(std::string_view text, double number, Args&&... args) {
    Numbers* numbers = numbers_of(text);
    if (!numbers) {
      last_ = &*texts_.emplace(std::string(text), Numbers{}).first;
      numbers = &last_->second;
    }
    const auto kept = numbers->try_emplace(number, std::forward<Args>(args)...);
    if (kept.second) ++size_;
    return kept;
  }

  // Every key and value in the order of the pair map: f(text, number, value).
  template <class F>
  void for_each(F&& f) const {
    for (const auto& [text, numbers] : texts_)
      for (const auto* held : numbers.in_order()) f(text, held->first, held->second);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    texts_.clear();
    last_ = nullptr;
    size_ = 0;
  }

 private:
  // The numbers of one text. The ordered map finds a number equal to one it holds; a NaN,
  // below and above no number, it finds at the smallest number held, and a NaN held first
  // (then alone) it finds for every number asked. The hash does the same.
  class Numbers {
   public:
    using Held = std::pair<const double, T>;

    T* find(double number) {
      if (held_.empty()) return nullptr;
      if (nan_first_) return &held_.begin()->second;
      const auto at = held_.find(std::isnan(number) ? smallest_ : number);
      return at == held_.end() ? nullptr : &at->second;
    }
    const T* find(double number) const { return const_cast<Numbers*>(this)->find(number); }

    template <class... Args>
    std::pair<T*, bool> try_emplace(double number, Args&&... args) {
      if (T* found = find(number)) return {found, false};
      const bool first = held_.empty();
      T& added = held_.try_emplace(number, std::forward<Args>(args)...).first->second;
      nan_first_ = std::isnan(number);  // only where none was held, as find() found none
      if (first || number < smallest_) smallest_ = number;
      return {&added, true};
    }

    std::vector<const Held*> in_order() const {
      std::vector<const Held*> held;
      held.reserve(held_.size());
      for (const Held& h : held_) held.push_back(&h);
      // No NaN among several: the numbers order wholly.
      std::sort(held.begin(), held.end(),
                [](const Held* a, const Held* b) { return a->first < b->first; });
      return held;
    }

   private:
    // Zero and minus zero are one number, as they are equal.
    struct Hash {
      std::size_t operator()(double number) const noexcept {
        return std::hash<double>()(number == 0 ? 0.0 : number);
      }
    };
    std::unordered_map<double, T, Hash> held_;
    double smallest_ = 0;  // of the numbers held
    bool nan_first_ = false;
  };
  using Texts = std::map<std::string, Numbers, std::less<>>;

  Numbers* numbers_of(std::string_view text) {
    if (!last_ || last_->first != text) {
      const auto at = texts_.find(text);
      if (at == texts_.end()) return nullptr;
      last_ = &*at;
    }
    return &last_->second;
  }

  Texts texts_;
  // The text last asked for: its node stays where it is until the map is cleared.
  typename Texts::value_type* last_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace kestrine::base

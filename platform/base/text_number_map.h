// A map keyed by a text and a number (a line and a station), for look-ups made per row:
// it finds, keeps and walks its keys exactly as std::map<std::pair<std::string, double>, T>
// would, since that pair orders by the text first and then by the number, but it is held
// as a map of the texts, each with a map of its numbers. A look-up makes no copy of its
// text and compares only numbers once it has the text's map; asked for the text it was
// last asked for (the rows of one line), it finds that map without a search.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace kestrine::base {

template <class T>
class TextNumberMap {
 public:
  using Numbers = std::map<double, T>;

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
    if (!numbers) return nullptr;
    const auto at = numbers->find(number);
    return at == numbers->end() ? nullptr : &at->second;
  }
  const T* find(std::string_view text, double number) const {
    const auto line = texts_.find(text);
    if (line == texts_.end()) return nullptr;
    const auto at = line->second.find(number);
    return at == line->second.end() ? nullptr : &at->second;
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
    const auto [at, added] = numbers->try_emplace(number, std::forward<Args>(args)...);
    if (added) ++size_;
    return {&at->second, added};
  }

  // Every key and value in the order of the pair map: f(text, number, value).
  template <class F>
  void for_each(F&& f) const {
    for (const auto& [text, numbers] : texts_)
      for (const auto& [number, value] : numbers) f(text, number, value);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    texts_.clear();
    last_ = nullptr;
    size_ = 0;
  }

 private:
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

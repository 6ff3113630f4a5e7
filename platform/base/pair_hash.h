// A hash for a pair of whole numbers, as the in-memory maps keyed by two 64-bit parts (a
// grid cell, the bits of a map position) need: std::hash has none for std::pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace kestrine::base {

struct PairHash {
  template <typename A, typename B>
  std::size_t operator()(const std::pair<A, B>& p) const noexcept {
    // The second part is spread by the golden-ratio constant, so that (a, b) and (b, a)
    // and neighbouring cells do not collide.
    return std::hash<A>()(p.first) ^ (std::hash<B>()(p.second) * 0x9e3779b97f4a7c15ull);
  }
};

}  // namespace kestrine::base

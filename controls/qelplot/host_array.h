// Arrays as hosts hand them over: each dimension has its own lower and upper bound, and
// an array variable may never have been sized. The graph control keeps its own
// registered data in the same shape, so that bounds read and grow the same way; the grid
// viewer takes its hosts' point lists as one-dimensional arrays of this kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qel {

template <class T>
class HostArray1D {
 public:
  // A never-sized array.
  HostArray1D() = default;
  // Elements lo..hi, every one `fill`; an upper bound below the lower gives no element.
  HostArray1D(int lo, int hi, T fill = T{}) { resize(lo, hi, fill); }
  // The values at lo, lo + 1, ...: a host's array dimensioned from 1 by default.
  HostArray1D(std::initializer_list<T> values, int lo = 1)
      : allocated_(true), lo_(lo), values_(values) {}
  HostArray1D(std::vector<T> values, int lo = 1)
      : allocated_(true), lo_(lo), values_(std::move(values)) {}

  void resize(int lo, int hi, T fill = T{}) {
    lo_ = lo;
    values_.assign(hi >= lo ? static_cast<std::size_t>(static_cast<int64_t>(hi) - lo + 1) : 0,
                   fill);
    allocated_ = true;
  }

  bool allocated() const { return allocated_; }
  int lbound() const { return lo_; }
  int ubound() const { return lo_ + static_cast<int>(values_.size()) - 1; }
  // Every index from first to last lies within the bounds (true for an empty range).
  bool holds(int64_t first, int64_t last) const {
    if (last < first) return true;
    return allocated_ && first >= lo_ && last <= static_cast<int64_t>(ubound());
  }
  // Checked element access: an index outside the bounds throws std::out_of_range.
  T& operator()(int i) { return values_[offset(i)]; }
  const T& operator()(int i) const { return values_[offset(i)]; }

 private:
  std::size_t offset(int i) const {
    if (!holds(i, i)) throw std::out_of_range("Subscript out of range");
    return static_cast<std::size_t>(i - lo_);
  }

  bool allocated_ = false;
  int lo_ = 0;
  std::vector<T> values_;
};

template <class T>
class HostArray2D {
 public:
  // A never-sized array.
  HostArray2D() = default;
  // Dimensions lo1..hi1 by lo2..hi2, every element `fill`; an upper bound below its
  // lower bound gives an empty dimension.
  HostArray2D(int lo1, int hi1, int lo2, int hi2, T fill = T{}) {
    resize(lo1, hi1, lo2, hi2, fill);
  }

  void resize(int lo1, int hi1, int lo2, int hi2, T fill = T{}) {
    lo_[0] = lo1;
    lo_[1] = lo2;
    n_[0] = hi1 >= lo1 ? hi1 - lo1 + 1 : 0;
    n_[1] = hi2 >= lo2 ? hi2 - lo2 + 1 : 0;
    values_.assign(static_cast<std::size_t>(n_[0]) * static_cast<std::size_t>(n_[1]), fill);
    allocated_ = true;
  }
  void erase() {
    values_.clear();
    n_[0] = n_[1] = 0;
    allocated_ = false;
  }

  bool allocated() const { return allocated_; }
  // Bounds of dimension 1 or 2 of an allocated array.
  int lbound(int dim) const { return lo_[dim == 2 ? 1 : 0]; }
  int ubound(int dim) const { return lo_[dim == 2 ? 1 : 0] + n_[dim == 2 ? 1 : 0] - 1; }

  bool contains(int i, int j) const {
    return allocated_ && i >= lo_[0] && i - lo_[0] < n_[0] && j >= lo_[1] && j - lo_[1] < n_[1];
  }
  // Checked element access: an index outside the bounds throws std::out_of_range.
  T& at(int i, int j) { return values_[offset(i, j)]; }
  const T& at(int i, int j) const { return values_[offset(i, j)]; }
  // Unchecked access for loops that stay within bounds they checked.
  T& operator()(int i, int j) { return values_[raw(i, j)]; }
  const T& operator()(int i, int j) const { return values_[raw(i, j)]; }

 private:
  std::size_t raw(int i, int j) const {
    return static_cast<std::size_t>(j - lo_[1]) * static_cast<std::size_t>(n_[0]) +
           static_cast<std::size_t>(i - lo_[0]);
  }
  std::size_t offset(int i, int j) const {
    if (!contains(i, j)) throw std::out_of_range("Subscript out of range");
    return raw(i, j);
  }

  bool allocated_ = false;
  int lo_[2] = {0, 0};
  int n_[2] = {0, 0};
  std::vector<T> values_;  // column-major, as the hosts lay their arrays out
};

// The host array functions: whether the array holds storage, its number of dimensions
// (0 when unallocated) and the upper bound of one dimension (-1 when unallocated or when
// the array has fewer dimensions; an idim of 1 or less means the first).
template <class T>
bool ArrayIsInitialized(const HostArray2D<T>& a) {
  return a.allocated();
}
template <class T>
int ArrayRank(const HostArray2D<T>& a) {
  return a.allocated() ? 2 : 0;
}
template <class T>
int ArrayUBound(const HostArray2D<T>& a, int idim = 1) {
  if (!a.allocated() || idim > 2) return -1;
  return a.ubound(idim <= 1 ? 1 : 2);
}

}  // namespace qel

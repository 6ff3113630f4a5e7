// The tables of the display grid: its cells by level, plot point and slot, the navigation
// orders of its non-empty cells and the ranges of the displayed quantities. Tables indexed
// from 1 in the window's terms keep an unused entry 0, so index k of the window is
// element k here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex::view {

// The sort keys of an entry of a cell order: columns 1 and 2 of the entry's row, whose
// columns 0 and 3 to 5 are 0. Only the two are kept, as a large display holds an entry
// a reading in each of four orders.
struct CellOrderKeys {
  double key1 = 0, key2 = 0;
  double operator[](size_t column) const { return column == 1 ? key1 : column == 2 ? key2 : 0; }
  std::array<double, 6> row() const { return {0, key1, key2, 0, 0, 0}; }
  bool operator==(const CellOrderKeys&) const = default;
};

// A navigation order of the non-empty cells of the display grid.
struct CellOrder {
  int32_t count = 0;
  // Entries 1..count.
  std::vector<CellOrderKeys> keys;
  // Entries 1..count: the display reading that starts the entry's cell.
  std::vector<int32_t> first_readings;
  // Indexed by display reading 1..n: the entry number of a cell's first reading.
  std::vector<int32_t> positions;
};

// A minimum and maximum of one displayed quantity; no data while min is not below max.
struct ValueRange {
  float min = 0;
  float max = 0;
};

// Three-dimensional table [i][j][k] with every index from 0, so 1-based indexes fit.
template <typename T>
struct Table3 {
  int32_t n1 = 0, n2 = 0, n3 = 0;
  std::vector<T> values;
  void resize(int32_t a, int32_t b, int32_t c, T fill) {
    n1 = a + 1, n2 = b + 1, n3 = c + 1;
    values.assign(static_cast<size_t>(n1) * static_cast<size_t>(n2) * static_cast<size_t>(n3),
                  fill);
  }
  T& operator()(int32_t i, int32_t j, int32_t k) {
    return values[(static_cast<size_t>(i) * static_cast<size_t>(n2) + static_cast<size_t>(j)) *
                      static_cast<size_t>(n3) +
                  static_cast<size_t>(k)];
  }
  const T& operator()(int32_t i, int32_t j, int32_t k) const {
    return const_cast<Table3&>(*this)(i, j, k);
  }
  void clear() { *this = Table3{}; }
};

// The count slots whose grid-wide maxima cell_count_maxima holds, in its order.
inline constexpr std::array<int32_t, 8> count_maximum_slots = {13, 14, 16, 19, 21, 22, 23, 24};
// Position of a count slot in cell_count_maxima, or -1 for a slot without a maximum.
inline int32_t count_maximum_position(int32_t slot) {
  for (size_t i = 0; i < count_maximum_slots.size(); ++i)
    if (count_maximum_slots[i] == slot) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace orvex::view

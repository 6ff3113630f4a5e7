// A list of distinct electrode positions kept in ascending x, then y order, where two
// positions closer than 0.01 in both x and y count as one. Rows and positions count
// from 1; the list grows as rows are inserted.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orvex::geometry {

struct SortedElectrodeList {
  int32_t count = 0;
  // rows[p]: x, y, z and two values of the caller's choosing; rows[0] is unused.
  std::vector<std::array<double, 5>> rows{std::array<double, 5>{}};
  std::vector<int32_t> ids{0};
  // While the distinct x of the rows (and the distinct y of one x) all lie further apart
  // than the tolerance, it compares them as exactly as a search does: an insertion
  // searches for its place rather than walking back from the end.
  bool searchable = true;
};

inline constexpr double sorted_electrode_tolerance = 0.01;

// Inserts the position and returns its row; a position already listed returns that
// row and inserts nothing (count unchanged).
int32_t insert_sorted_electrode(int32_t id, double x, double y, double z, double value4,
                                double value5, SortedElectrodeList& list);

// One position for sorted_electrode_list: its id and row as insert_sorted_electrode
// takes them.
struct SortedElectrodeEntry {
  int32_t id = 0;
  std::array<double, 5> row{};
};

// The list that inserting the entries in turn gives. When every x and y is a whole
// number the 0.01 tolerance compares them exactly, and one sort builds the list (the
// first entry of equal positions kept, as the insertion keeps it); otherwise the
// entries are inserted in turn.
SortedElectrodeList sorted_electrode_list(std::span<const SortedElectrodeEntry> entries);

// The row whose x and y both match within 0.01, or -1.
int32_t find_sorted_electrode(double x, double y, const SortedElectrodeList& list);

}  // namespace orvex::geometry

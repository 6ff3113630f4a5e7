// Distinct values in ascending order with the number of times each was added, as the
// Res3dinv mesh nodes are kept.
#pragma once

#include <cstdint>
#include <vector>

namespace orvex::output {

struct SortedValueList {
  int32_t count = 0;
  // Entries 0 to count - 1 are in use; both vectors hold exactly count entries.
  std::vector<double> values;
  // How many electrode positions gave the value; 0 for a node put into a gap.
  std::vector<int32_t> occurrences;

  void clear();
  // Raises the count of an equal value, or inserts the value in its place with count 1.
  void add(double value);
  // Puts `values` in at position `at` with occurrence 0, moving the later entries up.
  void insert_nodes(int32_t at, const std::vector<double>& new_values);
};

}  // namespace orvex::output

#include "export/res3d/sorted_value_list.h"

#include "util/math/sorted_search.h"

namespace orvex::output {

void SortedValueList::clear() {
  count = 0;
  values.clear();
  occurrences.clear();
}

void SortedValueList::add(double value) {
  util::add_unique_sorted_value(false, count, values, occurrences, value);
  values.resize(static_cast<std::size_t>(count));
  occurrences.resize(static_cast<std::size_t>(count));
}

void SortedValueList::insert_nodes(int32_t at, const std::vector<double>& new_values) {
  values.insert(values.begin() + at, new_values.begin(), new_values.end());
  occurrences.insert(occurrences.begin() + at, new_values.size(), 0);
  count = static_cast<int32_t>(values.size());
}

}  // namespace orvex::output

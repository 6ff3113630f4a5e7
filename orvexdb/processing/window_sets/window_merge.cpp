#include "processing/window_sets/window_merge.h"

#include "processing/processing_state.h"
#include "processing/window_sets/window_rows.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvex::processing {

namespace {

bool closer_than(float a, float b, float bound) {
  return static_cast<float>(std::fabs(static_cast<long double>(a) - static_cast<long double>(b))) <
         bound;
}

TimeWindowSet load_set(kestrine::dao::Recordset& table, int32_t id) {
  table.FindFirst("ID = ?", {kestrine::dao::Value(id)});
  if (table.NoMatch()) throw std::runtime_error("No stored window set " + std::to_string(id));
  auto set = read_window_row(table, true);
  if (!set) throw std::runtime_error("The stored window set " + std::to_string(id) + " is damaged");
  if (set->NumWindows < 2)
    throw std::runtime_error("The window set " + std::to_string(id) +
                             " has fewer than two windows");
  return *set;
}

}  // namespace

std::vector<float>& merged_second_window_centres() {
  static std::vector<float> centres;
  return centres;
}

void reset_merged_second_window_centres() { merged_second_window_centres().clear(); }

void merge_time_windows(int32_t count, const std::vector<int32_t>& identifiers, int32_t& first,
                        int32_t& second, int32_t& third, kestrine::dao::Recordset& table) {
  merge_time_windows(count, identifiers, first, second, third, table, current_window_set());
}

void merge_time_windows(int32_t count, const std::vector<int32_t>& identifiers, int32_t& first,
                        int32_t& second, int32_t& third, kestrine::dao::Recordset& table,
                        TimeWindowSet& current) {
  if (count < 1 || static_cast<size_t>(count) > identifiers.size())
    throw std::runtime_error("No window sets to merge");
  std::vector<float> merged;
  std::vector<float> widths;
  std::vector<float> seconds;
  for (int32_t j = 0; j < count; ++j) {
    const TimeWindowSet set = load_set(table, identifiers[static_cast<size_t>(j)]);
    if (j == 0) {
      merged = set.Windows;
      widths = set.Widths;
    } else {
      // Window 1 of a later set is never merged.
      for (size_t k = 1; k < set.Windows.size(); ++k) {
        const float x = set.Windows[k];
        // The largest entry not above x, or the front; x already listed (also at either
        // end of the list) is skipped.
        const auto above = std::upper_bound(merged.begin(), merged.end(), x);
        if (above != merged.begin() && closer_than(x, *(above - 1), 0.0001f)) continue;
        if (above != merged.end() && closer_than(x, *above, 0.0001f) && above == merged.begin())
          continue;
        if (merged.size() >= merge_list_capacity)
          throw std::runtime_error("Too many windows to merge");
        const auto at = above - merged.begin();
        merged.insert(above, x);
        widths.insert(widths.begin() + at, set.Widths[k]);
      }
    }
    seconds.insert(std::upper_bound(seconds.begin(), seconds.end(), set.Windows[1]),
                   set.Windows[1]);
  }
  current.NumWindows = static_cast<int32_t>(merged.size());
  // The merged list is no stored set: readings of the first set must not be taken as
  // being on it window by window.
  current.ID = 0;
  current.Windows = merged;
  current.Widths = widths;
  merged_second_window_centres() = seconds;
  if (count < 3) return;
  int32_t positions[3] = {0, 0, 0};
  for (size_t r = 0; r < 3; ++r)
    for (size_t k = 1; k < merged.size() && positions[r] == 0; ++k)
      if (closer_than(seconds[r], merged[k], 0.001f)) positions[r] = static_cast<int32_t>(k + 1);
  if (positions[0] && positions[1] && positions[2]) {
    first = positions[0];
    second = positions[1];
    third = positions[2];
  }
}

}  // namespace orvex::processing

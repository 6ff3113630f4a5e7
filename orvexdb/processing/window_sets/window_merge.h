// Merging the window lists of stored sets (frequency sets of three base frequencies)
// into one ascending list in the current window set.
#pragma once

#include "dao/dao.h"
#include "processing/window_sets/time_window_set.h"

#include <cstdint>
#include <vector>

namespace orvex::processing {

// The merged list holds at most this many entries.
inline constexpr size_t merge_list_capacity = 64384;

// Merges the sets whose IDs are listed (rows of `table`, [Output Time Windows]) into
// the current set's NumWindows, Windows and Widths. With three or more sets, the
// positions (from 1) of the first three sets' second windows in the merged list are
// written to first, second and third when all three are found; otherwise they keep
// their values. A missing set, a set of fewer than two windows, stored lists of the
// wrong length or an overlong merge raise std::runtime_error (nothing changed).
// The ascending list of the sets' second windows is left in
// merged_second_window_centres().
// The merged set has no stored row, so its ID becomes 0: readings of the first set's
// ID must not be taken as lying on the merged windows one for one.
void merge_time_windows(int32_t count, const std::vector<int32_t>& identifiers, int32_t& first,
                        int32_t& second, int32_t& third, kestrine::dao::Recordset& table);
// The second window (the base frequency) of each set of the last merge, ascending.
std::vector<float>& merged_second_window_centres();
void reset_merged_second_window_centres();

// The same into the given set (its Mx times and name stay) instead of the current one.
void merge_time_windows(int32_t count, const std::vector<int32_t>& identifiers, int32_t& first,
                        int32_t& second, int32_t& third, kestrine::dao::Recordset& table,
                        TimeWindowSet& target);

}  // namespace orvex::processing

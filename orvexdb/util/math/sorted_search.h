// Binary searches over sorted lists. Indexes are 0-based; a list may be searched
// over part of its range.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::util {

// Searches values[low..high] (ascending). Returns 1 found, 0 not found, -1 for an
// empty range (index = low). The tolerance applies at the two ends only; between them
// a value must be equal. When not found, index is the last position whose value is
// below the value (low - 1 when none): the value belongs after it. A range outside the
// list returns 0.
int32_t search_sorted_doubles(std::span<const double> values, double value, int32_t low,
                              int32_t high, int32_t& index, float tolerance);

// Keeps values[0..count) sorted and distinct, with counts[i] the number of times
// values[i] was added. Returns the index of the value (inserted when new), or with
// lookup_only the index of an existing value or -1, changing nothing. The lists grow
// when they are too small.
int32_t add_unique_sorted_value(bool lookup_only, int32_t& count, std::vector<double>& values,
                                std::vector<int32_t>& counts, double value);

// Halving search over list[low..high] (a negative bound means the list's own end),
// ascending for direction >= 0, descending below. Returns the index of a match or -1.
// `index` ends as the last position probed; of the last two neighbours the upper one is
// probed next. Texts compare without regard to case unless exact_case; with prefix, an
// entry matches when it begins with the value.
int32_t search_sorted_variants(std::span<const double> list, double value, int32_t& index,
                               int32_t direction, int32_t low_bound = -1, int32_t high_bound = -1);
int32_t search_sorted_variants(std::span<const int32_t> list, int32_t value, int32_t& index,
                               int32_t direction, int32_t low_bound = -1, int32_t high_bound = -1);
int32_t search_sorted_variants(std::span<const std::string> list, std::string_view value,
                               int32_t& index, int32_t direction, int32_t low_bound = -1,
                               int32_t high_bound = -1, bool exact_case = false,
                               bool prefix = false);

}  // namespace orvex::util

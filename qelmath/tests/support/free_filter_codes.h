// Codes no transform filter has, looked up in the filter table, for tests of what a code
// without a filter gets: a new filter taking one moves the test to the next free code of
// the same band instead of breaking it.
#pragma once

#include <cstdint>
#include <optional>

#include "transforms/filters/filter_record.h"

namespace free_filter_codes {

// The first code from `from` to `to` that no filter has; none when all have one.
inline std::optional<int32_t> first_free_code(int32_t from, int32_t to) {
  for (int32_t code = from; code <= to; ++code)
    if (qel::transforms::find_filter(code) == nullptr) return code;
  return std::nullopt;
}

// A free code of the real band inside the set-up's open range; the band always has one
// while fewer than a hundred real filters exist.
inline int32_t free_real_code() {
  return first_free_code(qel::transforms::FIRST_FILTER_CODE + 1,
                         qel::transforms::FIRST_COMPLEX_FILTER_CODE - 1)
      .value_or(qel::transforms::FIRST_FILTER_CODE - 1);
}

// A free code beyond the set-up's open range.
inline int32_t free_code_beyond_open_range() {
  return first_free_code(qel::transforms::LAST_OPEN_SET_UP_CODE + 1, 9999).value_or(10000);
}

}  // namespace free_filter_codes

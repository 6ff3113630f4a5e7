// The filter codes, named from the filter table.
#pragma once

#include <cstdint>

#include "transforms/filters/filter_table.h"

namespace qel::transforms {

enum FilterCode : int32_t {
#define QEL_FILTER_CODE(name, code, record) name = code,
  QEL_FILTERS(QEL_FILTER_CODE)
#undef QEL_FILTER_CODE
};

// FFTRSP's spectral shaping of the continuation's spectrum; no filter of the catalogue.
inline constexpr int32_t SPECTRAL_SHAPING_CODE = -FILTER_CONTINUATION;

// The bands of the codes (what each means: filter_table.h).
inline constexpr int32_t FIRST_FILTER_CODE = 100;
// Codes from here on have complex operators: the convolution designs give them a full
// kernel rather than a symmetric quadrant.
inline constexpr int32_t FIRST_COMPLEX_FILTER_CODE = 200;
// The set-up takes every code from FIRST_FILTER_CODE to here, with a record or without.
inline constexpr int32_t LAST_OPEN_SET_UP_CODE = 212;
// No filter: the set-up sets the field directions for it and nothing else.
inline constexpr int32_t FIELD_DIRECTIONS_ONLY_CODE = FIRST_COMPLEX_FILTER_CODE;

// Whether a code's band is that of the complex operators.
constexpr bool complex_band_code(int32_t code) { return code >= FIRST_COMPLEX_FILTER_CODE; }

}  // namespace qel::transforms

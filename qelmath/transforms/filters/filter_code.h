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

// Codes from here on have complex operators: the convolution designs give them a full
// kernel rather than a symmetric quadrant.
inline constexpr int32_t FIRST_COMPLEX_FILTER_CODE = 200;

}  // namespace qel::transforms

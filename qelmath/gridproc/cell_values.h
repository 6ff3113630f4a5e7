// How grid processing reads a single-precision cell. The limit is compared as a 4-byte
// real, so a cell holding exactly -1.0E30 is missing to the scan (not above the limit)
// yet neither missing nor usable to the filling sweeps (not below it).
#pragma once

#include <cmath>

#include "common/grid_header.h"

namespace qel::gridproc {

constexpr float VALID_LIMIT = -1.0E30f;

inline bool is_valid(float v) { return v > VALID_LIMIT; }
// A cell the sweeps count and give a value to.
inline bool is_open_dummy(float v) { return v < VALID_LIMIT; }
// Non-finite input is taken as missing so it cannot spread into estimates.
inline float sanitized(float v) { return std::isfinite(v) ? v : DUMMY_R4; }

}  // namespace qel::gridproc
